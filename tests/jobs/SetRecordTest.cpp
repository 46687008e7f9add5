// The record a backup set keeps of its copies: what it writes reads back as it was, a person
// can read it, and a text that is not a whole record of ours is never taken for one.

#include "jobs/SetRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "jobs/RestoreJob.h"
#include "platform/FileError.h"
#include "platform/Sha256.h"
#include "tests/jobs/JobScene.h"
#include "tests/jobs/SealedRecord.h"

namespace sw::jobs {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;
using test::Sealed;

platform::Sha256Digest Digest(unsigned char fill) {
  platform::Sha256Digest digest{};
  digest.fill(fill);
  return digest;
}

SetRecord Example() {
  SetRecord record;
  record.dirLength = 256;
  record.dirHash = Digest(0xab);
  record.imgLength = 98304;
  record.copies = {{"a.txd", 4096, Digest(1), {{1, 2}}, Digest(4)},
                   {"two records.dff", 2048, Digest(2), {{3, 1}, {9, 1}}},
                   {"100%\x01\xe4.txd", 2048, Digest(3), {{4, 1}}, Digest(3)}};
  return record;
}

void ExpectSame(const SetRecord& a, const SetRecord& b) {
  EXPECT_EQ(a.dirLength, b.dirLength);
  EXPECT_EQ(a.dirHash, b.dirHash);
  EXPECT_EQ(a.imgLength, b.imgLength);
  ASSERT_EQ(a.copies.size(), b.copies.size());
  for (std::size_t i = 0; i < a.copies.size(); ++i) {
    EXPECT_EQ(a.copies[i].name, b.copies[i].name);
    EXPECT_EQ(a.copies[i].length, b.copies[i].length);
    EXPECT_EQ(a.copies[i].hash, b.copies[i].hash);
    EXPECT_EQ(a.copies[i].records, b.copies[i].records);
    EXPECT_EQ(a.copies[i].written, b.copies[i].written);
  }
}

TEST(SetRecordTest, WhatIsWrittenReadsBackAsItWasAndEachCopyStandsOnALineOfItsOwn) {
  const std::string text = FormatSetRecord(Example());
  EXPECT_EQ(text.rfind("Sektorwerk-Sicherungssatz 3\n", 0), 0U);
  EXPECT_NE(text.find("\nverzeichnis 256 " + platform::HexOf(Digest(0xab)) + "\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\ndaten 98304\n"), std::string::npos);
  // What the set wrote into the copy's records follows them; "-" while it is not known.
  EXPECT_NE(text.find("\nkopie a.txd 4096 " + platform::HexOf(Digest(1)) + " 1:2 " +
                      platform::HexOf(Digest(4)) + "\n"),
            std::string::npos);
  // Blanks, control characters and the escape sign itself are escaped, other bytes stay.
  EXPECT_NE(
      text.find("\nkopie two%20records.dff 2048 " + platform::HexOf(Digest(2)) + " 3:1,9:1 -\n"),
      std::string::npos);
  EXPECT_NE(text.find("\nkopie 100%25%01\xe4.txd "), std::string::npos);
  // The last line counts the lines before it and proves their bytes.
  EXPECT_EQ(text, Sealed(text));

  std::string problem;
  const std::optional<SetRecord> read = ParseSetRecord(text, problem);
  ASSERT_TRUE(read) << problem;
  ExpectSame(*read, Example());
  EXPECT_EQ(read->version, 3);
  // Lines of blanks that an editor left are no value of the record, like empty lines.
  std::string blanks = text;
  blanks.insert(blanks.find('\n') + 1, "   \n\n");
  const std::optional<SetRecord> withBlanks = ParseSetRecord(Sealed(blanks), problem);
  ASSERT_TRUE(withBlanks) << problem;
  ExpectSame(*withBlanks, Example());
}

TEST(SetRecordTest, ARecordOfAnEarlierVersionReadsAsItWasWritten) {
  // The first version had no proof line and no written bytes; an editor's Windows line ends
  // do not matter there.
  const std::string hash = platform::HexOf(Digest(1));
  const std::string text = "Sektorwerk-Sicherungssatz 1\r\n# a comment\r\nverzeichnis 256 " +
                           platform::HexOf(Digest(0xab)) + "\r\ndaten 98304\r\nkopie a.txd 4096 " +
                           hash + " 1:2\r\n";
  std::string problem;
  const std::optional<SetRecord> read = ParseSetRecord(text, problem);
  ASSERT_TRUE(read) << problem;
  EXPECT_EQ(read->version, 1);
  ASSERT_EQ(read->copies.size(), 1U);
  EXPECT_EQ(read->copies[0].name, "a.txd");
  EXPECT_FALSE(read->copies[0].written);
  EXPECT_EQ(read->imgLength, 98304U);
}

TEST(SetRecordTest, ATextThatIsNoWholeRecordIsNeverTakenForOne) {
  const std::string good = FormatSetRecord(Example());
  const std::string hash = platform::HexOf(Digest(1));
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return text;
  };
  const std::string lastLine = good.substr(good.rfind("ende "));
  const Strings texts = {
      "",
      "a.txd\nb.dff\n",  // a list of names
      // Cut short at a line end, or within the last line, or changed after it was written.
      good.substr(0, good.find("kopie two")), good.substr(0, good.size() - lastLine.size()),
      good.substr(0, good.size() - 10), replaced("daten 98304", "daten 9830"),
      replaced("kopie a.txd", "kopie b.txd"),
      good + "kopie late.txd 2048 " + hash + " 8:1 -\n",  // a line after the last
      // Values that no set of the program's holds, even with a last line that matches them.
      Sealed(replaced("Sektorwerk-Sicherungssatz 3", "Sektorwerk-Sicherungssatz 4")),  // later
      Sealed(replaced("\ndaten 98304\n", "\n")),               // no data file line
      Sealed(replaced("verzeichnis 256", "verzeichnis x")),    // no number
      Sealed(replaced("verzeichnis 256", "verzeichnis 250")),  // no whole records
      Sealed(replaced(" 1:2 ", " 1:0 ")),                      // an empty record
      Sealed(replaced(" 1:2 ", " 1 ")),                        // no length
      Sealed(replaced(" 1:2 ", " 1:3 ")),                      // not the copy's length
      Sealed(replaced(" 3:1,9:1 ", " 3:1,9:2 ")),              // nor here
      Sealed(replaced("kopie a.txd 4096 " + hash, "kopie a.txd 4096 " + hash.substr(1))),
      Sealed(replaced(" 1:2 " + platform::HexOf(Digest(4)), " 1:2 x")),        // what it wrote
      Sealed(replaced(" 1:2 " + platform::HexOf(Digest(4)), " 1:2")),          // a word too few
      Sealed(replaced("kopie a.txd", "kopie a.txd extra")),                    // a word too many
      Sealed(replaced("kopie a.txd", "kopie two%20records.dff")),              // a name twice
      Sealed(replaced("kopie a.txd", "kopie a%2")),                            // a cut escape
      Sealed(replaced("kopie a.txd", "kopie ..%2Fvictim.txd")),                // out of the folder
      Sealed(replaced("kopie a.txd", "kopie sub\\a.txd")),                     // into a sub-folder
      Sealed(replaced("kopie a.txd", "kopie ..")),                             // the folder above
      Sealed(replaced("kopie a.txd", "kopie a%00.txd")),                       // a NUL
      Sealed(replaced("kopie a.txd", "kopie 0123456789012345678901234.txd")),  // too long
      Sealed(replaced("kopie a.txd", "kopien a.txd")),                         // unknown
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    std::string problem;
    EXPECT_FALSE(ParseSetRecord(text, problem));
    EXPECT_FALSE(problem.empty());
  }
  // The version before it proved itself reads without the last line, its values checked alike.
  const std::string old = "Sektorwerk-Sicherungssatz 1\nverzeichnis 256 " +
                          platform::HexOf(Digest(0xab)) + "\ndaten 98304\nkopie ";
  for (const std::string& copy : {std::string("..%2Fvictim.txd 2048 ") + hash + " 1:1\n",
                                  std::string("a.txd 2048 ") + hash + " 1:2\n"}) {
    std::string problem;
    EXPECT_FALSE(ParseSetRecord(old + copy, problem)) << copy;
  }
}

TEST(SetRecordTest, ARecordThatCannotBeReadEndsARestoreBeforeAnythingIsWritten) {
  test::JobScene s;
  s.Input("a.txd", "new a");
  s.Import({"a.txd"});
  const std::string imported = s.Data();
  sw::test::WriteBytes(s.RecordFile(), "Sektorwerk-Sicherungssatz 1\nkopie a.txd\n");
  try {
    s.Restore();
    ADD_FAILURE() << "a restore went by a record it cannot read";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Path(), s.RecordFile());
    EXPECT_NE(std::string(e.what()).find("ist beschädigt (Zeile 2"), std::string::npos) << e.what();
  }
  EXPECT_EQ(s.Data(), imported);
  EXPECT_TRUE(fs::exists(s.backupFolder + sw::test::Sep() + "a.txd"));
  EXPECT_TRUE(fs::exists(s.dirBackup));
  // Neither does an import take the set for one without a record.
  s.Input("b.dff", "new b");
  EXPECT_THROW(s.Import({"b.dff"}), platform::FileError);
  EXPECT_EQ(s.Data(), imported);
}

}  // namespace
}  // namespace sw::jobs
