// The directory scans: matching records in order, whole names, broken directories.
#include "archive/DirectoryScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::archive {
namespace {

using test::FixtureEntry;

// Collects the handed records in the order of the calls. A read error thrown out of the scan takes
// the collected records with it, so tests that count matches before a failure call ScanDirectory
// themselves.
std::vector<MatchedRecord> Scan(const std::string& img, const std::string& wanted) {
  std::vector<MatchedRecord> found;
  ScanDirectory(img, wanted, [&](const MatchedRecord& r) { found.push_back(r); });
  return found;
}

class DirectoryScanTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
};

TEST_F(DirectoryScanTest, HandsEveryMatchingRecordInDirectoryOrder) {
  // The third name is built with its length, 7 + 1 + 3 = 11 characters, because a plain literal
  // would end at the NUL and "old" would never reach the directory.
  const auto a = test::WriteArchive(folder.Path(), "gta3",
                                    {{"abc.txd", 1, 2, ""},
                                     {"other.dff", 3, 1, ""},
                                     {std::string("abc.txd\0old", 11), 4, 3, ""},
                                     {"abc.txd    ", 7, 0, ""},
                                     {" \tabc.txd", 8, 1, ""}});
  const auto found = Scan(a.img, "abc.txd");
  ASSERT_EQ(found.size(), 4U);
  // Starts and lengths are stored in sectors of 2048 bytes: start 1 gives byte 2048, and length 2
  // gives 4096 bytes.
  EXPECT_EQ(found[0].byteStart, 2048U);
  EXPECT_EQ(found[0].slotBytes, 4096U);
  EXPECT_EQ(found[1].byteStart, 4U * 2048);
  // The name ends at its first NUL, so what follows it neither prevents the match nor shows in
  // nameAsRead.
  EXPECT_EQ(found[1].nameAsRead, "abc.txd");
  // A record of no length is still handed over; what to do with an empty slot is left to the
  // caller.
  EXPECT_EQ(found[2].slotBytes, 0U);
  // Blanks are trimmed only for the comparison; nameAsRead keeps them.
  EXPECT_EQ(found[2].nameAsRead, "abc.txd    ");
  EXPECT_EQ(found[3].nameAsRead, " \tabc.txd");
}

TEST_F(DirectoryScanTest, MatchesWholeNamesCaseSensitively) {
  // The second name has 24 letters and so fills the whole name field, with no NUL to end it.
  const auto a = test::WriteArchive(
      folder.Path(), "gta3", {{"abc.txd", 1, 1, ""}, {"abcdefghijklmnopqrstuvwx", 2, 1, ""}});
  EXPECT_TRUE(Scan(a.img, "ABC.TXD").empty());
  EXPECT_TRUE(Scan(a.img, "abc").empty());
  EXPECT_TRUE(Scan(a.img, "abc.txd2").empty());
  // Only the record's name is trimmed. The wanted name is taken as given, so a leading blank in it
  // matches nothing here.
  EXPECT_TRUE(Scan(a.img, " abc.txd").empty());
  EXPECT_TRUE(Scan(a.img, "").empty());
  EXPECT_EQ(Scan(a.img, "abcdefghijklmnopqrstuvwx").size(), 1U);
}

TEST_F(DirectoryScanTest, EmptyDirectoryMatchesNothing) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {});
  EXPECT_TRUE(Scan(a.img, "abc.txd").empty());
}

TEST_F(DirectoryScanTest, TrailingPartialRecordFailsAfterCompleteRecordsWereHandled) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 1, 1, ""}});
  // 31 bytes are one short of a 32-byte record, the longest tail that is still incomplete.
  test::WriteBytes(a.dir, test::DirectoryBytes({{"abc.txd", 1, 1, ""}}) + std::string(31, 'x'));
  std::vector<MatchedRecord> found;
  try {
    ScanDirectory(a.img, "abc.txd", [&](const MatchedRecord& r) { found.push_back(r); });
    FAIL() << "a partial record must end the scan with a read error";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Operation(), platform::FileOp::Read);
    // The error names the directory file, although the caller passed the data file's path.
    EXPECT_EQ(e.Path(), a.dir);
  }
  EXPECT_EQ(found.size(), 1U);
}

TEST_F(DirectoryScanTest, MissingOrHeldDirectoryFailsToOpen) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 1, 1, ""}});
  {
    // While this stream is open, the directory cannot be opened a second time. The inner block
    // closes it, and the scan that then succeeds shows that the open stream was the cause.
    const platform::FileStream held(sw::platform::HostDisk(), a.dir,
                                    platform::OpenMode::ReadExisting);
    EXPECT_THROW(Scan(a.img, "abc.txd"), platform::FileError);
  }
  EXPECT_EQ(Scan(a.img, "abc.txd").size(), 1U);
  EXPECT_THROW(Scan(folder / "none.img", "abc.txd"), platform::FileError);
}

TEST_F(DirectoryScanTest, DirectoryFileIsFoundByDroppingFourCharacters) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 1, 1, ""}});
  // There is no gta3.xyz: the scan uses the path only to derive the directory's name, and does not
  // need the data file.
  EXPECT_EQ(Scan(folder / "gta3.xyz", "abc.txd").size(), 1U);
}

TEST_F(DirectoryScanTest, NamesThatTrimToNothingMatchOnlyTheEmptyName) {
  // Control characters are trimmed like blanks, so "\t\x01" counts as empty too, while " a" trims
  // to "a" and is found under that name.
  const auto a = test::WriteArchive(
      folder.Path(), "gta3",
      {{"", 1, 1, ""}, {"   ", 2, 1, ""}, {"\t\x01", 3, 1, ""}, {"a", 4, 1, ""}, {" a", 5, 1, ""}});
  const auto found = Scan(a.img, "");
  ASSERT_EQ(found.size(), 3U);
  EXPECT_EQ(found[0].byteStart, 2048U);
  EXPECT_EQ(found[1].nameAsRead, "   ");
  EXPECT_EQ(found[2].nameAsRead, "\t\x01");
  EXPECT_EQ(Scan(a.img, "a").size(), 2U);
}

// A directory several reader buffers long, with look-alike names everywhere and matches on
// both sides of buffer ends: every match is found, in order, and nothing else.
TEST_F(DirectoryScanTest, LargeDirectoryFindsEveryMatchAcrossBufferEnds) {
  // 8-bit names: the bytes of "ärger.txd" and "äÖrger.txd" in the ANSI code page.
  const std::string umlauts = "\xE4\xF6rger.txd";
  // 0xF6 and 0xD6 are the same letter in lower and upper case, so a comparison that folded the
  // case of 8-bit names would take one for the other.
  const std::string otherUmlauts = "\xE4\xD6rger.txd";
  // Each of these is a near miss: another last, middle or first character, one too few or too
  // many, or another case.
  const std::vector<std::string> lookAlikes = {"abc.txe", "abd.txd", "ab",     "abc.txd2",
                                               "Abc.txd", "xbc.txd", "abc.tx", umlauts};
  // The first and last record, and those around 2048 and 4096, which lie 65,536 and 131,072 bytes
  // into the directory at 32 bytes a record.
  const std::vector<std::uint32_t> matchAt = {0, 2047, 2048, 4095, 4096, 4097, 6999};
  // The control character is a string of its own because in "\x01abc" the letters a, b and c would
  // be read as further hex digits.
  const std::vector<std::string> matching = {"abc.txd", std::string(1, '\x01') + "abc.txd ",
                                             "abc.txd\t"};
  std::vector<FixtureEntry> entries;
  std::size_t umlautNames = 0;
  for (std::uint32_t i = 0; i < 7000; ++i) {
    std::string name = lookAlikes[i % lookAlikes.size()];
    if (std::find(matchAt.begin(), matchAt.end(), i) != matchAt.end()) {
      name = matching[i % matching.size()];
    }
    // Counted after the replacement above, since 2047, 4095 and 6999 would have held this name:
    // 875 places less 3 leave 872.
    umlautNames += name == umlauts ? 1 : 0;
    // The start equals the record's place, so byteStart / 2048 tells later which record was found.
    entries.push_back({name, i, 0, ""});
  }
  const auto a = test::WriteArchive(folder.Path(), "gta3", entries, 0);
  const auto found = Scan(a.img, "abc.txd");
  ASSERT_EQ(found.size(), matchAt.size());
  for (std::size_t k = 0; k < matchAt.size(); ++k) {
    EXPECT_EQ(found[k].byteStart, std::uint64_t{matchAt[k]} * 2048) << "match " << k;
  }
  EXPECT_EQ(Scan(a.img, umlauts).size(), umlautNames);
  EXPECT_TRUE(Scan(a.img, otherUmlauts).empty());

  // A trailing partial record after all of them: every match is handed over first.
  test::WriteBytes(a.dir, test::DirectoryBytes(entries) + std::string(31, 'a'));
  std::size_t handed = 0;
  EXPECT_THROW(ScanDirectory(a.img, "abc.txd", [&](const MatchedRecord&) { ++handed; }),
               platform::FileError);
  EXPECT_EQ(handed, matchAt.size());
}

}  // namespace
}  // namespace sw::archive
