// An entry's slot copied out to a file under its trimmed name.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/EntryOperations.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::archive {
namespace {

namespace fs = std::filesystem;
using test::FixtureEntry;

class ExtractEntryTest : public ::testing::Test {
 protected:
  // ExtractEntry does not create its target folder, so it has to exist before each test.
  void SetUp() override { fs::create_directory(backup); }
  test::TempFolder folder;
  // Must stay below folder: members are initialised in the order of their declaration, and this
  // one uses folder's path.
  fs::path backup = folder.Path() / "gta3_img";
};

TEST_F(ExtractEntryTest, CopiesTheWholeSlotUnderTheTrimmedName) {
  const auto a = test::WriteArchive(folder.Path(), "gta3",
                                    {{"first.dff", 0, 1, "one"}, {"abc.txd  ", 1, 3, "hello"}});
  EXPECT_TRUE(ExtractEntry(a.img, "abc.txd", backup.string()));
  EXPECT_EQ(test::ReadBytes(backup / "abc.txd"), test::SlotBytes(a.img, 1, 3));
  // The directory knows lengths only in sectors, so all 6144 bytes are copied, not just the five
  // of "hello".
  EXPECT_EQ(fs::file_size(backup / "abc.txd"), 3U * 2048);
}

TEST_F(ExtractEntryTest, MissingNameOrEmptySlotCreatesNothing) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"empty.txd", 1, 0, ""}});
  EXPECT_FALSE(ExtractEntry(a.img, "none.txd", backup.string()));
  // A match whose slot is empty gives the same result as no match, and no empty file is left
  // behind.
  EXPECT_FALSE(ExtractEntry(a.img, "empty.txd", backup.string()));
  EXPECT_TRUE(fs::is_empty(backup));
}

TEST_F(ExtractEntryTest, MissingNameNeverOpensTheDataFile) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 1, 1, ""}});
  // With the data file held open, any attempt to open it throws. A plain false from the next call
  // therefore proves that the directory alone settled the answer.
  const platform::FileStream held(sw::platform::HostDisk(), a.img,
                                  platform::OpenMode::ReadExisting);
  EXPECT_FALSE(ExtractEntry(a.img, "none.txd", backup.string()));
  // A matching record opens it, even with an empty slot.
  EXPECT_THROW(ExtractEntry(a.img, "abc.txd", backup.string()), platform::FileError);
}

TEST_F(ExtractEntryTest, DuplicateNamesLeaveTheLastSlotInTheFile) {
  // Both slots go to the same target in directory order. The first is the longer one, so the
  // comparison also shows that the file is emptied before the second is written: 2048 bytes
  // remain, not 4096.
  const auto a = test::WriteArchive(folder.Path(), "gta3",
                                    {{"abc.txd", 1, 2, "first"}, {"abc.txd", 3, 1, "second"}});
  EXPECT_TRUE(ExtractEntry(a.img, "abc.txd", backup.string()));
  EXPECT_EQ(test::ReadBytes(backup / "abc.txd"), test::SlotBytes(a.img, 3, 1));
}

TEST_F(ExtractEntryTest, MissingTargetFolderFailsWithCreateError) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 1, 1, ""}});
  try {
    ExtractEntry(a.img, "abc.txd", (folder.Path() / "nowhere").string());
    FAIL() << "expected a create error";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Operation(), platform::FileOp::Create);
    // The message has to contain the target's path, so that the user can see which folder is
    // missing.
    EXPECT_NE(std::string(e.what()).find("nowhere"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(folder.Path() / "nowhere"));
}

TEST_F(ExtractEntryTest, SlotPastTheDataFileEndWritesWholeBlocksThenFails) {
  // Slot of 40 sectors (81,920 bytes) in a data file that holds 70,000 of them: the first
  // 61,440-byte block is read whole, the second is not.
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 0, 40, ""}}, 70000);
  EXPECT_THROW(ExtractEntry(a.img, "abc.txd", backup.string()), platform::FileError);
  // After the first block only 8,560 of the 20,480 bytes still wanted are there. None of them is
  // written, and the file with the first block stays behind.
  EXPECT_EQ(test::ReadBytes(backup / "abc.txd"), test::ReadBytes(a.img).substr(0, 61440));
}

TEST_F(ExtractEntryTest, RecordPastFourGibibytesIsReadAtItsSixtyFourBitOffset) {
  const std::uint32_t start = 0x200000 + 5;  // 4 GiB + 5 sectors
  // The data file starts out empty; the write beyond its end below makes it long enough without
  // filling 4 GiB from memory.
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"far.txd", start, 1, ""}}, 0);
  const std::string slot = test::Pattern(2048, 3);
  {
    // The block closes this stream before the extraction, which has to open the same file.
    platform::FileStream data(sw::platform::HostDisk(), a.img, platform::OpenMode::WriteExisting);
    // The start is widened before it is multiplied. In 32 bits the product would wrap to 5 * 2048
    // = 10,240, and the slot would land near the beginning of the file.
    data.Seek(std::uint64_t{start} * 2048);
    data.WriteAll(slot.data(), slot.size());
  }
  EXPECT_TRUE(ExtractEntry(a.img, "far.txd", backup.string()));
  EXPECT_EQ(test::ReadBytes(backup / "far.txd"), slot);
}

TEST_F(ExtractEntryTest, HeldTargetIsNeitherEmptiedNorWritten) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 1, 1, ""}});
  test::WriteBytes(backup / "abc.txd", "keep me");
  {
    const platform::FileStream held(sw::platform::HostDisk(), (backup / "abc.txd").string(),
                                    platform::OpenMode::ReadExisting);
    EXPECT_THROW(ExtractEntry(a.img, "abc.txd", backup.string()), platform::FileError);
  }
  // Opening the target has to fail before its old content is cut off; an open that emptied the
  // file first would lose these bytes.
  EXPECT_EQ(test::ReadBytes(backup / "abc.txd"), "keep me");
}

TEST_F(ExtractEntryTest, NameThatWouldLeaveTheFolderIsRefused) {
  // Joined to the backup folder, this name would lead to escape.txd in the folder above it. The
  // refusal is an error, not the false of a missing name.
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"../escape.txd", 1, 1, ""}});
  EXPECT_THROW(ExtractEntry(a.img, "../escape.txd", backup.string()), platform::FileError);
  EXPECT_FALSE(fs::exists(folder.Path() / "escape.txd"));
  EXPECT_TRUE(fs::is_empty(backup));
}

}  // namespace
}  // namespace sw::archive
