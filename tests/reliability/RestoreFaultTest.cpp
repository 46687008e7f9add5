// A restore of a whole backup set, failed at each of its file operations in turn, as an I/O
// error and as a crash. Wherever it stops, every copy that is gone has been written back, no
// slot holds mixed bytes but the one being written, and running the restore again (with the
// directory backup file put back by hand, since the restore deletes it first) brings back the
// original archive.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"
#include "platform/FileError.h"
#include "tests/reliability/ArchiveScene.h"
#include "tests/reliability/FaultRun.h"
#include "tests/support/FaultSeam.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// The scene after a whole import with backup on: four copies and the directory backup file.
void ImportWhole(const ArchiveScene& scene) {
  jobs::RunRecord record;
  NoProgress progress;
  jobs::RunImport(scene.Import(), record, progress);
  ASSERT_TRUE(scene.Data() == scene.imported);
  ASSERT_EQ(scene.ExpectWholeBackupCopies().size(), 4U);
}

void Restore(const jobs::RestoreInputs& inputs) {
  jobs::RunRecord record;
  NoProgress progress;
  jobs::RunRestore(inputs, record, progress);
}

// The file operations of a whole restore, their paths relative to its scene.
std::vector<TracedOperation> TraceWholeRestore() {
  ArchiveScene scene;
  ImportWhole(scene);
  const jobs::RestoreInputs inputs = scene.Restore();
  std::vector<TracedOperation> trace = TraceRun([&] { Restore(inputs); });
  EXPECT_TRUE(scene.Data() == scene.original);
  EXPECT_FALSE(fs::exists(scene.backupFolder));
  for (TracedOperation& operation : trace) {
    operation.path = scene.Relative(operation.path);
  }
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

TEST(RestoreFaultTest, AnIoErrorAtAnyFileOperationLeavesASetThatARerunCompletes) {
  const std::vector<TracedOperation> trace = TraceWholeRestore();
  ASSERT_GT(trace.size(), 20U);
  int aborted = 0;
  for (std::uint64_t k = 1; k <= trace.size(); ++k) {
    const TracedOperation& faulted = trace[k - 1];
    SCOPED_TRACE("I/O error at operation " + std::to_string(k) + ": " + Describe(faulted));
    ArchiveScene scene;
    ImportWhole(scene);
    const jobs::RestoreInputs inputs = scene.Restore();
    bool threw = false;
    ArmFault(FaultKind::IoError, k);
    try {
      Restore(inputs);
    } catch (const platform::FileError& e) {
      threw = true;
      ++aborted;
      EXPECT_TRUE(NamesItsFile(e, e.Path().string())) << e.what();
    }
    EXPECT_TRUE(FaultFired());
    DisarmFault();
    if (!threw) {
      // Deleting the set's files and removing its folder are the only failures it ignores.
      EXPECT_TRUE(faulted.op == platform::FileOp::Delete ||
                  faulted.op == platform::FileOp::RemoveFolder)
          << "the run went on past a failure it must not ignore";
    }
    ExpectNothingLostMidRestore(scene);
    ExpectRestoreBringsBackOriginal(scene);
    if (HasFailure()) {
      break;
    }
  }
  std::cout << "[ reliability ] restore, I/O error: " << trace.size() << " failure points tried, "
            << aborted << " ended the run with an error\n";
  RecordProperty("failure_points", static_cast<int>(trace.size()));
}

TEST(RestoreFaultTest, ACrashAtAnyFileOperationLeavesASetThatARerunCompletes) {
  const std::vector<TracedOperation> trace = TraceWholeRestore();
  for (std::uint64_t k = 1; k <= trace.size(); ++k) {
    SCOPED_TRACE("crash at operation " + std::to_string(k) + ": " + Describe(trace[k - 1]));
    ArchiveScene scene;
    ImportWhole(scene);
    const jobs::RestoreInputs inputs = scene.Restore();
    ASSERT_EQ(RunCrashingChild(k, [&] { Restore(inputs); }), CrashExitStatus);
    ExpectNothingLostMidRestore(scene);
    ExpectRestoreBringsBackOriginal(scene);
    if (HasFailure()) {
      break;
    }
  }
  std::cout << "[ reliability ] restore, crash: " << trace.size() << " failure points tried\n";
  RecordProperty("failure_points", static_cast<int>(trace.size()));
}

}  // namespace
}  // namespace sw::test
