// A file written into an entry's slot in place, when it fits.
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

class ReplaceEntryTest : public ::testing::Test {
 protected:
  // Writes the bytes to the same path each time, so a second call in one test replaces the first
  // source.
  std::string Source(const std::string& bytes) {
    std::string path = folder / "abc.txd";
    test::WriteBytes(path, bytes);
    return path;
  }
  test::TempFolder folder;
};

TEST_F(ReplaceEntryTest, WritesInPlaceAndKeepsTheRestOfTheSlot) {
  // Entries on both sides of the slot make a write that strays over either edge show up in the
  // comparison of the whole file.
  const auto a = test::WriteArchive(
      folder.Path(), "gta3", {{"first.dff", 0, 1, ""}, {"abc.txd", 1, 2, ""}, {"z", 3, 1, ""}});
  const std::string before = test::ReadBytes(a.img);
  const std::string dirBefore = test::ReadBytes(a.dir);
  EXPECT_TRUE(ReplaceEntry(a.img, Source("NEW"), "abc.txd"));
  std::string expected = before;
  // Only three bytes change. The remaining 2 * 2048 - 3 = 4093 bytes of the slot keep their old
  // content and are not filled with zeros.
  expected.replace(2048, 3, "NEW");
  EXPECT_EQ(test::ReadBytes(a.img), expected);
  // The record keeps its length in sectors, however short the new content is.
  EXPECT_EQ(test::ReadBytes(a.dir), dirBefore);
}

TEST_F(ReplaceEntryTest, SourceSizeAgainstSlot) {
  struct Case {
    std::size_t bytes;
    bool taken;
  };
  // The slot holds 2 * 2048 = 4096 bytes: an exact fit is taken, one byte more is refused, and an
  // empty source counts as written although it changes nothing.
  for (const Case c : {Case{4096, true}, Case{4097, false}, Case{0, true}}) {
    // Each size gets its own archive, so that no case sees what the one before it wrote.
    test::TempFolder f;
    const auto a = test::WriteArchive(f.Path(), "gta3", {{"abc.txd", 1, 2, ""}});
    const std::string before = test::ReadBytes(a.img);
    const std::string source = f / "abc.txd";
    const std::string bytes = test::Pattern(c.bytes, 9);
    test::WriteBytes(source, bytes);
    EXPECT_EQ(ReplaceEntry(a.img, source, "abc.txd"), c.taken) << c.bytes;
    std::string expected = before;
    // A refused source must leave the data file as it was, without even the part that would have
    // fitted.
    if (c.taken) {
      expected.replace(2048, bytes.size(), bytes);
    }
    EXPECT_EQ(test::ReadBytes(a.img), expected) << c.bytes;
  }
}

TEST_F(ReplaceEntryTest, DuplicateNamesTakeTheSourceInEverySlot) {
  // The entry between the two duplicates shows that the slots are written one by one, not as one
  // range.
  const auto a = test::WriteArchive(
      folder.Path(), "gta3", {{"abc.txd", 0, 1, ""}, {"x", 1, 1, ""}, {"abc.txd", 2, 1, ""}});
  EXPECT_TRUE(ReplaceEntry(a.img, Source("DUP"), "abc.txd"));
  EXPECT_EQ(test::SlotBytes(a.img, 0, 1).substr(0, 3), "DUP");
  EXPECT_EQ(test::SlotBytes(a.img, 2, 1).substr(0, 3), "DUP");
  EXPECT_NE(test::SlotBytes(a.img, 1, 1).substr(0, 3), "DUP");
}

TEST_F(ReplaceEntryTest, MissingNameOrEmptySlotWritesNothing) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 1, 0, ""}});
  const std::string before = test::ReadBytes(a.img);
  const std::string source = Source("NEW");
  EXPECT_FALSE(ReplaceEntry(a.img, source, "none.txd"));
  // The name matches, but an empty slot has no room to write to, so the answer is the same as for
  // a missing name.
  EXPECT_FALSE(ReplaceEntry(a.img, source, "abc.txd"));
  // With an empty slot the source is never opened, so a missing one is no error.
  EXPECT_FALSE(ReplaceEntry(a.img, (folder.Path() / "missing").string(), "abc.txd"));
  EXPECT_EQ(test::ReadBytes(a.img), before);
}

TEST_F(ReplaceEntryTest, MissingSourceFailsAtANonEmptySlot) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 1, 1, ""}});
  try {
    ReplaceEntry(a.img, (folder.Path() / "missing.txd").string(), "abc.txd");
    FAIL() << "expected an open error";
  } catch (const platform::FileError& e) {
    // The error comes from opening the source, and its path tells it apart from a failure of the
    // archive's own files.
    EXPECT_EQ(e.Operation(), platform::FileOp::Open);
    EXPECT_EQ(e.Path(), folder.Path() / "missing.txd");
  }
}

TEST_F(ReplaceEntryTest, DataFileThatCannotBeWrittenFailsEvenForAnEmptySlot) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 1, 0, ""}});
  // The data file is opened for writing as soon as a record matches, before its length is looked
  // at, so the failure shows even where nothing would be written.
  const platform::FileStream held(sw::platform::HostDisk(), a.img,
                                  platform::OpenMode::ReadExisting);
  EXPECT_THROW(ReplaceEntry(a.img, Source("NEW"), "abc.txd"), platform::FileError);
}

TEST_F(ReplaceEntryTest, SlotPastTheEndGrowsTheDataFile) {
  // The data file ends after one sector, while the slot begins at 4 * 2048 = 8192.
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 4, 2, ""}}, 2048);
  EXPECT_TRUE(ReplaceEntry(a.img, Source("TAIL"), "abc.txd"));
  // The file grows only to the last byte written, 8192 + 4 = 8196, and is not filled up to the end
  // of the slot or of a sector.
  EXPECT_EQ(fs::file_size(a.img), 4U * 2048 + 4);
  EXPECT_EQ(test::ReadBytes(a.img).substr(std::size_t{4} * 2048), "TAIL");
}

TEST_F(ReplaceEntryTest, RecordPastFourGibibytesIsWrittenAtItsSixtyFourBitOffset) {
  // 0x200000 sectors are exactly 4 GiB, so this slot begins 2048 bytes above it. An offset cut to
  // 32 bits would be 2048, and the size checked below would come out far too small.
  const std::uint32_t start = 0x200000 + 1;
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", start, 1, ""}}, 0);
  EXPECT_TRUE(ReplaceEntry(a.img, Source("FAR"), "abc.txd"));
  EXPECT_EQ(fs::file_size(a.img), std::uint64_t{start} * 2048 + 3);
  // Reads just the three bytes at the offset, since loading the whole file would take more than 4
  // GiB of memory.
  platform::FileStream data(sw::platform::HostDisk(), a.img, platform::OpenMode::ReadExisting);
  data.Seek(std::uint64_t{start} * 2048);
  std::string got(3, '\0');
  data.ReadExact(got.data(), 3);
  EXPECT_EQ(got, "FAR");
}

TEST_F(ReplaceEntryTest, LargeSourceIsCopiedAcrossManyBlocks) {
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"abc.txd", 2, 100, ""}});
  // 204,783 bytes, 17 short of the slot: the source does not end on a sector boundary, so the last
  // piece copied is a partial one.
  const std::string bytes = test::Pattern(100 * 2048 - 17, 4);
  EXPECT_TRUE(ReplaceEntry(a.img, Source(bytes), "abc.txd"));
  EXPECT_EQ(test::SlotBytes(a.img, 2, 100).substr(0, bytes.size()), bytes);
}

}  // namespace
}  // namespace sw::archive
