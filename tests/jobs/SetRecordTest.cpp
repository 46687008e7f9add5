// The record a backup set keeps of its copies: what it writes reads back as it was, a person
// can read it, and a text that is not a whole record of ours is never taken for one.

#include "jobs/SetRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/RestoreJob.h"
#include "platform/FileError.h"
#include "tests/jobs/JobScene.h"

namespace sw::jobs {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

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
  record.copies = {{"a.txd", 4096, Digest(1), {{1, 2}}},
                   {"two records.dff", 2048, Digest(2), {{3, 1}, {9, 1}}},
                   {"100%\x01\xe4.txd", 2048, Digest(3), {{4, 1}}}};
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
  }
}

TEST(SetRecordTest, WhatIsWrittenReadsBackAsItWasAndEachCopyStandsOnALineOfItsOwn) {
  const std::string text = FormatSetRecord(Example());
  EXPECT_EQ(text.rfind("Sektorwerk-Sicherungssatz 1\n", 0), 0U);
  EXPECT_NE(text.find("\nverzeichnis 256 " + platform::HexOf(Digest(0xab)) + "\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\ndaten 98304\n"), std::string::npos);
  EXPECT_NE(text.find("\nkopie a.txd 4096 " + platform::HexOf(Digest(1)) + " 1:2\n"),
            std::string::npos);
  // Blanks, control characters and the escape sign itself are escaped, other bytes stay.
  EXPECT_NE(
      text.find("\nkopie two%20records.dff 2048 " + platform::HexOf(Digest(2)) + " 3:1,9:1\n"),
      std::string::npos);
  EXPECT_NE(text.find("\nkopie 100%25%01\xe4.txd "), std::string::npos);

  std::string problem;
  const std::optional<SetRecord> read = ParseSetRecord(text, problem);
  ASSERT_TRUE(read) << problem;
  ExpectSame(*read, Example());
  // An editor that wrote Windows line ends changes nothing.
  std::string crlf;
  for (const char c : text) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  const std::optional<SetRecord> fromCrlf = ParseSetRecord(crlf, problem);
  ASSERT_TRUE(fromCrlf) << problem;
  ExpectSame(*fromCrlf, Example());
  // Nor do lines of blanks that an editor left, like empty lines.
  std::string blanks = text;
  blanks.insert(blanks.find('\n') + 1, "   \n\n");
  blanks += "      \n";
  const std::optional<SetRecord> withBlanks = ParseSetRecord(blanks, problem);
  ASSERT_TRUE(withBlanks) << problem;
  ExpectSame(*withBlanks, Example());
}

TEST(SetRecordTest, ATextThatIsNoWholeRecordIsNeverTakenForOne) {
  const std::string good = FormatSetRecord(Example());
  const std::string hash = platform::HexOf(Digest(1));
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const Strings texts = {
      "",
      "a.txd\nb.dff\n",                                                        // a list of names
      replaced("Sektorwerk-Sicherungssatz 1", "Sektorwerk-Sicherungssatz 2"),  // a later version
      replaced("\ndaten 98304\n", "\n"),                                       // no data file line
      replaced("verzeichnis 256", "verzeichnis x"),                            // no number
      replaced(" 1:2\n", " 1:0\n"),                                            // an empty record
      replaced(" 1:2\n", " 1\n"),                                              // no length
      replaced("kopie a.txd 4096 " + hash, "kopie a.txd 4096 " + hash.substr(1)),  // short hash
      replaced("kopie a.txd", "kopie a.txd extra"),        // a word too many
      replaced("kopie a.txd", "kopie two%20records.dff"),  // a name twice
      replaced("kopie a.txd", "kopie a%2"),                // a cut escape
      good + "kopien a.txd\n",                             // an unknown line
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    std::string problem;
    EXPECT_FALSE(ParseSetRecord(text, problem));
    EXPECT_FALSE(problem.empty());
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
