// Records read by their places a block at a time, the directory open only while it is read.
#include "archive/DirectoryRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileError.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/FaultDisk.h"
#include "tests/support/TempFolder.h"

namespace sw::archive {
namespace {

// A directory of count records named r0.txd, r1.txd, ..., the record at place i at sector i.
std::vector<test::FixtureEntry> Numbered(std::uint32_t count) {
  std::vector<test::FixtureEntry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    entries.push_back({"r" + std::to_string(i) + ".txd", i, 1, ""});
  }
  return entries;
}

class DirectoryRowsTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  test::FixtureArchive archive = test::WriteArchive(folder.Path(), "gta3", Numbered(600), 0);
  test::FaultDisk disk;

  // How often the directory is opened while act runs.
  int OpensDuring(const std::function<void()>& act) {
    int opens = 0;
    disk.SetHook([&](const test::TracedOperation& operation) {
      opens += operation.op == test::DiskOp::Open && operation.path == archive.dir ? 1 : 0;
    });
    act();
    disk.SetHook({});
    return opens;
  }
};

TEST_F(DirectoryRowsTest, EachRecordIsReadAtItsPlaceAndNonePastTheDirectorysEnd) {
  DirectoryRows rows(archive.img, disk);
  for (const std::uint64_t index : {0U, 255U, 256U, 599U, 300U}) {
    const std::optional<TDirRecord> record = rows.At(index);
    ASSERT_TRUE(record) << index;
    EXPECT_EQ(record->NameAsRead(), "r" + std::to_string(index) + ".txd");
    EXPECT_EQ(record->start, index);
  }
  EXPECT_FALSE(rows.At(600));
  EXPECT_FALSE(rows.At(5000));
}

TEST_F(DirectoryRowsTest, ABlockIsReadOnceWhileKeptAndTheDirectoryIsNeverHeldBetweenReads) {
  DirectoryRows rows(archive.img, disk);
  EXPECT_EQ(OpensDuring([&] {
              for (std::uint64_t i = 0; i < DirectoryRows::RecordsPerBlock; ++i) {
                rows.At(i);
              }
            }),
            1);
  // Another opener that takes the file for itself finds it free.
  EXPECT_NO_THROW(platform::HostDisk().Open(archive.dir, platform::OpenMode::HoldExisting));
  // Blocks asked for since push the least recently used one out, which is then read again.
  EXPECT_EQ(OpensDuring([&] {
              for (std::uint64_t block = 1; block <= DirectoryRows::BlocksKept; ++block) {
                rows.At(block * DirectoryRows::RecordsPerBlock);
              }
              rows.At(0);
            }),
            static_cast<int>(DirectoryRows::BlocksKept) + 1);
}

TEST_F(DirectoryRowsTest, AfterForgettingTheDirectoryIsReadAsItIsNow) {
  DirectoryRows rows(archive.img, disk);
  ASSERT_EQ(rows.At(1)->NameAsRead(), "r1.txd");
  test::WriteBytes(archive.dir, test::DirectoryBytes({{"a.txd", 0, 1, ""}, {"b.txd", 1, 1, ""}}));
  EXPECT_EQ(rows.At(1)->NameAsRead(), "r1.txd") << "kept";
  rows.Forget();
  EXPECT_EQ(rows.At(1)->NameAsRead(), "b.txd");
  EXPECT_FALSE(rows.At(2));
}

TEST_F(DirectoryRowsTest, AMissingDirectoryRaisesAnErrorNamingIt) {
  DirectoryRows rows(archive.img, disk);
  std::filesystem::remove(archive.dir);
  try {
    rows.At(0);
    FAIL() << "no error";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Path(), archive.dir);
  }
}

}  // namespace
}  // namespace sw::archive
