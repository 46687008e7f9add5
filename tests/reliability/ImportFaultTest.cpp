// An import with backup on, failed at each of its disk operations in turn: as an error that
// the job meets (I/O error, full disk, access denied, read-only disk), and as a crash, after
// which no operation goes through any more. Whatever point it stops at, no byte of the archive
// is lost or mixed, the backup set holds only whole copies of original slots, no slot was
// written before its copy existed, the set can be picked while it holds copies, and restoring
// it brings back the original archive.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "jobs/ImportJob.h"
#include "jobs/SetRecord.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "tests/reliability/ArchiveScene.h"
#include "tests/support/FailureSweep.h"
#include "tests/support/FaultDisk.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

void Import(const ArchiveScene& scene, jobs::RunRecord& record, platform::Disk& disk) {
  NoProgress progress;
  jobs::RunImport(scene.Import(true, disk), record, progress);
}

// The disk operations of a whole import.
std::vector<TracedOperation> TraceWholeImport(FaultDisk& disk) {
  ArchiveScene scene;
  jobs::RunRecord record;
  std::vector<TracedOperation> trace = TraceRun(disk, [&] { Import(scene, record, disk); });
  EXPECT_EQ(record.ReplacedCount, 3);
  EXPECT_EQ(record.ErrorCount, 2);
  EXPECT_TRUE(scene.Data() == scene.imported);
  EXPECT_EQ(scene.ExpectWholeBackupCopies(),
            (std::vector<std::string>{"a.txd", "b.dff", "big.col"}));
  return trace;
}

// The archive's slots after the import stopped: each holds its old bytes or its new ones in
// full, but for at most one that was being written, and each that changed has its whole
// original bytes in the backup folder.
void ExpectEveryChangedEntryBackedUp(const ArchiveScene& scene) {
  const std::vector<std::string> copies = scene.ExpectWholeBackupCopies();
  const std::vector<SlotState> states = scene.States(scene.original, scene.imported, scene.Data());
  int torn = 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const std::string& name = scene.entries[i].record.name;
    EXPECT_NE(states[i], SlotState::Foreign) << name << " holds bytes of neither version";
    torn += states[i] == SlotState::Torn ? 1 : 0;
    if (states[i] != SlotState::Before) {
      EXPECT_NE(std::find(copies.begin(), copies.end(), name), copies.end())
          << name << " was written into before its backup copy existed";
    }
  }
  EXPECT_LE(torn, 1);
  EXPECT_EQ(fs::file_size(scene.img), scene.original.size());
}

// A path as the user knows it: no hidden folder or file of the job's own on the way.
bool IsUserVisible(const fs::path& path) {
  return std::none_of(path.begin(), path.end(), [](const fs::path& part) {
    return part.string().size() > 1 && part.string()[0] == '.';
  });
}

struct FaultCase {
  const char* name;
  FaultMode mode;
  platform::DiskError error;
};

constexpr FaultCase kFaults[] = {
    {"I/O error", FaultMode::Once, platform::DiskError::Io},
    {"full disk", FaultMode::Once, platform::DiskError::NoSpace},
    {"access denied", FaultMode::Once, platform::DiskError::AccessDenied},
    {"read-only disk", FaultMode::Once, platform::DiskError::ReadOnly},
    {"crash", FaultMode::FromThenOn, platform::DiskError::Io},
};

TEST(ImportFaultTest, AFailureAtAnyDiskOperationLosesNoByteAndTheSetRestoresAll) {
  FaultDisk disk;
  const std::vector<TracedOperation> trace = TraceWholeImport(disk);
  ASSERT_GT(trace.size(), 50U);
  // After its last write into the data file the run puts a record of what the slots hold in
  // place of the one that says they are being written; that one serves as well, so a failure
  // there does not end the run.
  const auto named = [](const TracedOperation& t, const char* folder, std::string_view file) {
    const fs::path path(t.path);
    return path.filename() == file && path.parent_path().filename() == folder;
  };
  const auto lastWrite = std::find_if(trace.rbegin(), trace.rend(), [&](const TracedOperation& t) {
    return t.op == DiskOp::Write && named(t, "game", "gta3.img");
  });
  const auto confirming = [&](const TracedOperation& operation) {
    return &operation > &*lastWrite && named(operation, "gta3_img", jobs::SetRecordName);
  };
  for (const FaultCase& fault : kFaults) {
    int aborted = 0;
    FailAtEveryOperation(
        std::string("import, ") + fault.name, trace, PastTheEnd::Skipped,
        [&](const FailurePoint& point) {
          ArchiveScene scene;
          jobs::RunRecord record;
          bool threw = false;
          disk.Arm(point.k, fault.mode, fault.error);
          try {
            Import(scene, record, disk);
          } catch (const platform::FileError& e) {
            threw = true;
            EXPECT_TRUE(NamesItsFile(e, e.Path().string())) << e.what();
            EXPECT_TRUE(IsUserVisible(e.Path()))
                << "the error names a file of the job's own: " << e.what();
          }
          EXPECT_TRUE(disk.Fired());
          const TracedOperation met = disk.Faulted();
          disk.Disarm();
          if (threw) {
            ++aborted;
            // An error ends the run before any slot is written, or while the slots are written.
            EXPECT_TRUE(record.ReplacedCount == 0 || met.path == scene.img ||
                        met.path == scene.dir || met.path.find(scene.mods) == 0 ||
                        confirming(*point.operation))
                << "the run counted replaced files before an error in its copy phase";
          } else if (fault.mode == FaultMode::Once) {
            // Only a look that finds nothing (a missing older copy or set) or the removal of a
            // crashed run's leftovers may fail without ending the run.
            EXPECT_TRUE(point.operation->op == DiskOp::Status ||
                        point.operation->op == DiskOp::RemoveStale || confirming(*point.operation))
                << "the run went on past a failure it must not ignore";
            EXPECT_EQ(record.ReplacedCount, 3);
            EXPECT_TRUE(scene.Data() == scene.imported);
          }
          EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{}) << "left behind";
          scene.ExpectDirBackupWhole();
          ExpectEveryChangedEntryBackedUp(scene);
          ExpectRestoreBringsBackOriginal(scene);
        });
    if (HasFailure()) {
      return;
    }
    std::cout << "[ reliability ] import, " << fault.name << ": " << trace.size()
              << " failure points tried, " << aborted << " ended the run with an error\n";
  }
  RecordProperty("failure_points", static_cast<int>(trace.size()));
}

}  // namespace
}  // namespace sw::test
