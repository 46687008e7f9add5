// A backup set on the file systems of removable disks as Linux mounts them through FUSE
// (exFAT, FAT): they offer no unnamed temporary files, no rename that never replaces and no
// hard links, and a set is made and written back there all the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"
#include "jobs/SetRecord.h"
#include "platform/FileError.h"
#include "tests/reliability/LoopMount.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

struct OtherFileSystem {
  const char* name;
  ImageFileSystem system;
};

TEST(OtherFileSystemTest, OnExfatAndFatThroughFuseASetIsMadeAndWrittenBackAsOnAnyOther) {
  for (const OtherFileSystem& other : {OtherFileSystem{"exFAT", ImageFileSystem::ExfatThroughFuse},
                                       OtherFileSystem{"FAT", ImageFileSystem::FatThroughFuse}}) {
    SCOPED_TRACE(other.name);
    // A file system that cannot be mounted skips only its own round, so the other one is still
    // tried.
    if (const std::string why = LoopMountUnavailable(other.system); !why.empty()) {
      std::cout << "[ skipped ] " << other.name << ": " << why << "\n";
      continue;
    }
    const TempFolder folder;
    const fs::path image = folder.Path() / "disk.img";
    const fs::path disk = folder.Path() / "disk";
    fs::create_directory(disk);
    MakeImage(image, 64ULL << 20, other.system);
    // Declared after folder, so it is destroyed first: the image is unmounted before the temporary
    // folder that holds it goes.
    const LoopMount mounted(image, disk, "", other.system);

    // Each entry gives its name, first sector and length in sectors of 2048 bytes. c.txd is not
    // imported, so its slot must come through unchanged.
    const FixtureArchive archive =
        WriteArchive(disk, "gta3", {{"a.txd", 1, 2, ""}, {"b.dff", 3, 1, ""}, {"c.txd", 4, 1, ""}});
    const std::string original = ReadBytes(archive.img);
    fs::create_directory(disk / "mods");
    for (const char* name : {"a.txd", "b.dff"}) {
      WriteBytes(disk / "mods" / name, std::string("new ") + name);
    }
    jobs::RunRecord record;
    jobs::NoProgress progress;
    // An error is recorded as a failure without leaving the test, so the checks below still show
    // what state the disk was left in.
    try {
      jobs::RunImport({archive.img, true, (disk / "mods").string(), {"a.txd", "b.dff"}}, record,
                      progress);
    } catch (const platform::FileError& e) {
      ADD_FAILURE() << "the import ended with: " << e.what();
    }
    EXPECT_EQ(record.ReplacedCount, 2);
    EXPECT_EQ(record.ErrorCount, 0);
    EXPECT_EQ(NamesIn(disk / "gta3_img"),
              (std::vector<std::string>{"Sektorwerk-Sicherungssatz.txt", "a.txd", "b.dff"}));
    // a.txd starts at sector 1 and is 2 sectors long: offset 1 * 2048 = 2048, length 2 * 2048 =
    // 4096. The backup must hold the whole slot as it was before the import.
    EXPECT_EQ(ReadBytes(disk / "gta3_img" / "a.txd"), original.substr(2048, 4096));
    try {
      jobs::RunRestore(jobs::TakeRestoreInputs((disk / "gta3.dirbak").string(), archive.img),
                       record, progress);
    } catch (const platform::FileError& e) {
      ADD_FAILURE() << "the restore ended with: " << e.what();
    }
    // The record is the one the import already filled with 2, so 2 here means the restore's count
    // does not add to the import's, which would give 4.
    EXPECT_EQ(record.ReplacedCount, 2);
    EXPECT_EQ(ReadBytes(archive.img), original);
    // A restore that wrote everything back also removes the set: both the folder of copies and the
    // directory backup are gone.
    EXPECT_FALSE(fs::exists(disk / "gta3_img"));
    EXPECT_FALSE(fs::exists(disk / "gta3.dirbak"));
  }
}

}  // namespace
}  // namespace sw::test
