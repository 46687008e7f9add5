// An import and a restore cut off at each of their disk operations by a power cut, also an
// import that grows the archive and the restore of such a set: the disk then holds only what
// was synced (the worst case) or what a real file system may keep of the rest (seeded
// variations). After the reboot the directory is wholly the old or wholly the new one and
// points at bytes that are on the disk; every slot holds, block by block, its bytes from
// before or after the job; every slot that differs from its original has its whole original in
// the backup set; the set can be picked; and a restore gives the original archive.

#include "tests/support/CrashDisk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "tests/reliability/ArchiveScene.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// Seeds of the variations tried beside the worst case.
constexpr unsigned kSeeds[] = {1, 2, 3};

void ImportWhole(const ArchiveScene& scene) {
  jobs::RunRecord record;
  NoProgress progress;
  jobs::RunImport(scene.Import(), record, progress);
  ASSERT_TRUE(scene.Data() == scene.imported);
  ASSERT_TRUE(ReadBytes(scene.dir) == scene.importedDir);
}

struct Job {
  const char* name;
  bool grow;      // the scene's import may grow the archive
  bool setFirst;  // the scene holds a whole set before the job
  void (*run)(const ArchiveScene&, platform::Disk&);
};

void Import(const ArchiveScene& scene, platform::Disk& disk) {
  jobs::RunRecord record;
  NoProgress progress;
  jobs::RunImport(scene.Import(true, disk), record, progress);
}

void Restore(const ArchiveScene& scene, platform::Disk& disk) {
  jobs::RunRecord record;
  NoProgress progress;
  jobs::RunRestore(scene.Restore(disk), record, progress);
}

const Job kJobs[] = {
    {"import", false, false, Import},
    {"restore", false, true, Restore},
    {"growing import", true, false, Import},
    {"restore of a grown archive", true, true, Restore},
};

TEST(CrashDiskTest, APowerCutAtAnyOperationLeavesEveryOriginalByteRestorable) {
  for (const Job& job : kJobs) {
    std::uint64_t operations = 0;
    {
      ArchiveScene scene(job.grow);
      if (job.setFirst) {
        ImportWhole(scene);
      }
      CrashDisk disk(fs::path(scene.game).parent_path());
      job.run(scene, disk);
      operations = disk.Counted();
    }
    ASSERT_GT(operations, 20U);
    int runs = 0;
    for (std::uint64_t k = 1; k <= operations + 1; ++k) {
      for (int variation = -1; variation < static_cast<int>(std::size(kSeeds)); ++variation) {
        const std::optional<unsigned> seed =
            variation < 0 ? std::nullopt : std::optional<unsigned>(kSeeds[variation]);
        SCOPED_TRACE(std::string(job.name) + ", power cut at operation " + std::to_string(k) +
                     (seed ? ", variation " + std::to_string(*seed) : ", worst case"));
        ArchiveScene scene(job.grow);
        if (job.setFirst) {
          ImportWhole(scene);
        }
        {
          CrashDisk disk(fs::path(scene.game).parent_path());
          disk.CutAt(k);
          try {
            job.run(scene, disk);
          } catch (const platform::FileError&) {
            // the cut: nothing more reaches the disk
          }
          disk.Reboot(seed);
        }
        ++runs;
        ExpectNothingLostByPowerCut(scene);
        if (HasFailure()) {
          return;
        }
      }
    }
    std::cout << "[ reliability ] " << job.name << ", power cut: " << operations << " operations, "
              << runs << " reboots checked\n";
  }
}

TEST(CrashDiskTest, ACutLosesWhatWasNotSynced) {
  // The disk itself: a synced file keeps its bytes, an unsynced one and a name whose folder
  // was not synced are gone.
  ArchiveScene scene;
  const fs::path root = fs::path(scene.game).parent_path();
  CrashDisk disk(root);
  {
    auto synced = disk.Open(root / "synced", platform::OpenMode::CreateReadWrite);
    synced->WriteAt(0, "kept", 4);
    synced->SyncData();
    disk.SyncFolder(root);
    auto unsynced = disk.Open(root / "unsynced", platform::OpenMode::CreateReadWrite);
    unsynced->WriteAt(0, "lost", 4);
    synced->WriteAt(0, "LOST", 4);
    synced.reset();  // a reboot finds no file open
    unsynced.reset();
    disk.Reboot();
  }
  EXPECT_EQ(ReadBytes(root / "synced"), "kept");
  EXPECT_FALSE(fs::exists(root / "unsynced"));
  EXPECT_TRUE(scene.Data() == scene.original);
}

}  // namespace
}  // namespace sw::test
