#include "archive/DirectoryScan.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::archive {
namespace {

using test::FixtureEntry;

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
  const auto a = test::WriteArchive(folder.Path(), "gta3",
                                    {{"abc.txd", 1, 2, ""},
                                     {"other.dff", 3, 1, ""},
                                     {std::string("abc.txd\0old", 11), 4, 3, ""},
                                     {"abc.txd    ", 7, 0, ""},
                                     {" \tabc.txd", 8, 1, ""}});
  const auto found = Scan(a.img, "abc.txd");
  ASSERT_EQ(found.size(), 4U);
  EXPECT_EQ(found[0].byteStart, 2048U);
  EXPECT_EQ(found[0].slotBytes, 4096U);
  EXPECT_EQ(found[1].byteStart, 4U * 2048);
  EXPECT_EQ(found[1].nameAsRead, "abc.txd");
  EXPECT_EQ(found[2].slotBytes, 0U);
  EXPECT_EQ(found[2].nameAsRead, "abc.txd    ");
  EXPECT_EQ(found[3].nameAsRead, " \tabc.txd");
}

TEST_F(DirectoryScanTest, MatchesWholeNamesCaseSensitively) {
  const auto a = test::WriteArchive(
      folder.Path(), "gta3", {{"abc.txd", 1, 1, ""}, {"abcdefghijklmnopqrstuvwx", 2, 1, ""}});
  EXPECT_TRUE(Scan(a.img, "ABC.TXD").empty());
  EXPECT_TRUE(Scan(a.img, "abc").empty());
  EXPECT_TRUE(Scan(a.img, "abc.txd2").empty());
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
  test::WriteBytes(a.dir, test::DirectoryBytes({{"abc.txd", 1, 1, ""}}) + std::string(31, 'x'));
  std::vector<MatchedRecord> found;
  try {
    ScanDirectory(a.img, "abc.txd", [&](const MatchedRecord& r) { found.push_back(r); });
    FAIL() << "a partial record must end the scan with a read error";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Operation(), platform::FileOp::Read);
    EXPECT_EQ(e.Path(), a.dir);
  }
  EXPECT_EQ(found.size(), 1U);
}

TEST_F(DirectoryScanTest, MissingOrHeldDirectoryFailsToOpen) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 1, 1, ""}});
  {
    const platform::FileStream held(a.dir, platform::OpenMode::ReadExisting);
    EXPECT_THROW(Scan(a.img, "abc.txd"), platform::FileError);
  }
  EXPECT_EQ(Scan(a.img, "abc.txd").size(), 1U);
  EXPECT_THROW(Scan(folder / "none.img", "abc.txd"), platform::FileError);
}

TEST_F(DirectoryScanTest, DirectoryFileIsFoundByDroppingFourCharacters) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 1, 1, ""}});
  EXPECT_EQ(Scan(folder / "gta3.xyz", "abc.txd").size(), 1U);
}

}  // namespace
}  // namespace sw::archive
