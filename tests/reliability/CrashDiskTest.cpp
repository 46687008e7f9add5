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
#include "tests/support/FailureSweep.h"
#include "tests/support/FaultDisk.h"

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
  const char* name = nullptr;
  bool grow = false;      // the scene's import may grow the archive
  bool setFirst = false;  // the scene holds a whole set before the job
  void (*run)(const ArchiveScene&, platform::Disk&) = nullptr;
  bool add = false;  // and add a new entry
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
    {"adding import", true, false, Import, true},
    {"restore of an archive with a new entry", true, true, Restore, true},
};

TEST(CrashDiskTest, APowerCutAtAnyOperationLeavesEveryOriginalByteRestorable) {
  for (const Job& job : kJobs) {
    std::vector<TracedOperation> trace;
    {
      ArchiveScene scene(job.grow, job.add);
      if (job.setFirst) {
        ImportWhole(scene);
      }
      FaultDisk tracer;
      trace = TraceRun(tracer, [&] { job.run(scene, tracer); });
    }
    ASSERT_GT(trace.size(), 20U);
    int runs = 0;
    FailAtEveryOperation(
        std::string(job.name) + ", power cut", trace, PastTheEnd::Tried,
        [&](const FailurePoint& point) {
          for (int variation = -1; variation < static_cast<int>(std::size(kSeeds)); ++variation) {
            const std::optional<unsigned> seed =
                variation < 0 ? std::nullopt : std::optional<unsigned>(kSeeds[variation]);
            SCOPED_TRACE(seed ? "variation " + std::to_string(*seed) : "worst case");
            ArchiveScene scene(job.grow, job.add);
            if (job.setFirst) {
              ImportWhole(scene);
            }
            {
              CrashDisk disk(fs::path(scene.game).parent_path());
              disk.CutAt(point.k);
              try {
                job.run(scene, disk);
              } catch (const platform::FileError&) {
                // the cut: nothing more reaches the disk
              }
              EXPECT_EQ(disk.Cut(), point.operation != nullptr)
                  << "the run made other operations than the one traced";
              disk.Reboot(seed);
            }
            ++runs;
            ExpectNothingLostByPowerCut(scene);
            if (HasFailure()) {
              return;
            }
          }
        });
    if (HasFailure()) {
      return;
    }
    std::cout << "[ reliability ] " << job.name << ", power cut: " << trace.size()
              << " operations, " << runs << " reboots checked\n";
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
