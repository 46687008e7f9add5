// A restore of a whole backup set, failed at each of its disk operations in turn, as an error
// and as a crash. Wherever it stops, every copy that is gone has been written back, no slot
// holds mixed bytes but the one being written, the set can be picked while it holds copies,
// and a second restore brings back the original archive.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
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

// The scene after a whole import with backup on: four copies and the directory backup file.
void ImportWhole(const ArchiveScene& scene) {
  jobs::RunRecord record;
  NoProgress progress;
  jobs::RunImport(scene.Import(), record, progress);
  ASSERT_TRUE(scene.Data() == scene.imported);
  ASSERT_EQ(scene.ExpectWholeBackupCopies().size(), 3U);
}

void Restore(const jobs::RestoreInputs& inputs) {
  jobs::RunRecord record;
  NoProgress progress;
  jobs::RunRestore(inputs, record, progress);
}

std::vector<TracedOperation> TraceWholeRestore(FaultDisk& disk) {
  ArchiveScene scene;
  ImportWhole(scene);
  const jobs::RestoreInputs inputs = scene.Restore(disk);
  std::vector<TracedOperation> trace = TraceRun(disk, [&] { Restore(inputs); });
  EXPECT_TRUE(scene.Data() == scene.original);
  EXPECT_FALSE(fs::exists(scene.backupFolder));
  return trace;
}

// Every copy still in the set is whole; every one that is gone was written back first; at
// most the slot being written holds a mix of the two versions.
void ExpectNothingLostMidRestore(const ArchiveScene& scene) {
  const std::vector<std::string> copies = scene.ExpectWholeBackupCopies();
  const std::vector<SlotState> states = scene.States(scene.imported, scene.original, scene.Data());
  int torn = 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const SceneEntry& entry = scene.entries[i];
    EXPECT_NE(states[i], SlotState::Foreign) << entry.record.name << " holds mixed bytes";
    torn += states[i] == SlotState::Torn ? 1 : 0;
    const bool copyGone =
        std::find(copies.begin(), copies.end(), entry.record.name) == copies.end();
    if (copyGone) {
      EXPECT_TRUE(scene.Slot(scene.Data(), entry) == scene.Slot(scene.original, entry))
          << "the copy of " << entry.record.name << " is gone but its bytes are not back";
    }
  }
  EXPECT_LE(torn, 1);
  EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
}

TEST(RestoreFaultTest, AFailureAtAnyDiskOperationLeavesASetThatASecondRestoreCompletes) {
  FaultDisk disk;
  const std::vector<TracedOperation> trace = TraceWholeRestore(disk);
  ASSERT_GT(trace.size(), 20U);
  for (const FaultMode mode : {FaultMode::Once, FaultMode::FromThenOn}) {
    const char* name = mode == FaultMode::Once ? "I/O error" : "crash";
    int aborted = 0;
    FailAtEveryOperation(std::string("restore, ") + name, trace, PastTheEnd::Skipped,
                         [&](const FailurePoint& point) {
                           ArchiveScene scene;
                           ImportWhole(scene);
                           const jobs::RestoreInputs inputs = scene.Restore(disk);
                           bool threw = false;
                           disk.Arm(point.k, mode);
                           try {
                             Restore(inputs);
                           } catch (const platform::FileError& e) {
                             threw = true;
                             ++aborted;
                             EXPECT_TRUE(NamesItsFile(e, e.Path().string())) << e.what();
                           }
                           EXPECT_TRUE(disk.Fired());
                           disk.Disarm();
                           if (!threw && mode == FaultMode::Once) {
                             // Deleting the set's files and its mark, removing its folder, a look
                             // at a copy that then counts as failed, and the removal of leftovers
                             // are the failures it goes on past.
                             const DiskOp op = point.operation->op;
                             EXPECT_TRUE(op == DiskOp::Delete || op == DiskOp::RemoveFolder ||
                                         op == DiskOp::Status || op == DiskOp::RemoveStale ||
                                         op == DiskOp::List)
                                 << "the run went on past a failure it must not ignore";
                           }
                           ExpectNothingLostMidRestore(scene);
                           ExpectRestoreBringsBackOriginal(scene);
                         });
    if (HasFailure()) {
      return;
    }
    std::cout << "[ reliability ] restore, " << name << ": " << trace.size()
              << " failure points tried, " << aborted << " ended the run with an error\n";
  }
  RecordProperty("failure_points", static_cast<int>(trace.size()));
}

}  // namespace
}  // namespace sw::test
