// An import with backup on, failed at each of its file operations in turn: as an I/O error that
// the job meets, and as a crash of the whole process. Whatever point it stops at, no byte of the
// archive is lost or mixed, the backup set holds only whole copies of original slots, every
// entry that was written into had its copy first, and restoring the set brings back the
// original archive.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "jobs/ImportJob.h"
#include "platform/FileError.h"
#include "tests/reliability/ArchiveScene.h"
#include "tests/reliability/FaultRun.h"
#include "tests/support/FaultSeam.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

void Import(const ArchiveScene& scene, jobs::RunRecord& record) {
  NoProgress progress;
  jobs::RunImport(scene.Import(), record, progress);
}

// The file operations of a whole import, their paths relative to its scene.
std::vector<TracedOperation> TraceWholeImport() {
  ArchiveScene scene;
  jobs::RunRecord record;
  std::vector<TracedOperation> trace = TraceRun([&] { Import(scene, record); });
  for (TracedOperation& operation : trace) {
    operation.path = scene.Relative(operation.path);
  }
  EXPECT_EQ(record.ReplacedCount, 3);
  EXPECT_EQ(record.ErrorCount, 2);
  EXPECT_TRUE(scene.Data() == scene.imported);
  EXPECT_EQ(scene.ExpectWholeBackupCopies(),
            (std::vector<std::string>{"a.txd", "b.dff", "big.col", "c.txd"}));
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
  for (const fs::path& part : path) {
    if (part.string().size() > 1 && part.string()[0] == '.') {
      return false;
    }
  }
  return true;
}

TEST(ImportFaultTest, AnIoErrorAtAnyFileOperationLosesNoByteAndTheSetRestoresAll) {
  const std::vector<TracedOperation> trace = TraceWholeImport();
  ASSERT_GT(trace.size(), 50U);
  int aborted = 0;
  int withoutHandle = 0;  // runs that left copies but no directory backup file
  for (std::uint64_t k = 1; k <= trace.size(); ++k) {
    const TracedOperation& faulted = trace[k - 1];
    SCOPED_TRACE("I/O error at operation " + std::to_string(k) + ": " + Describe(faulted));
    ArchiveScene scene;
    jobs::RunRecord record;
    bool threw = false;
    ArmFault(FaultKind::IoError, k);
    try {
      Import(scene, record);
    } catch (const platform::FileError& e) {
      threw = true;
      EXPECT_TRUE(NamesItsFile(e, e.Path().string())) << e.what();
      EXPECT_TRUE(IsUserVisible(e.Path()))
          << "the error names a file of the job's own: " << e.what();
    }
    EXPECT_TRUE(FaultFired());
    DisarmFault();
    if (threw) {
      ++aborted;
    } else {
      // Only failures that the job ignores by rule let it go on: creating the backup folder,
      // copying the directory file to the directory backup file, and looking through the
      // archive's folder for what a crashed run left.
      const bool ignorable =
          (faulted.op == platform::FileOp::CreateFolder &&
           faulted.path == scene.Relative(scene.backupFolder)) ||
          InsideCopyTo(trace, k - 1, scene.Relative(scene.dirBackup)) ||
          (faulted.op == platform::FileOp::Open && faulted.path == scene.Relative(scene.game));
      EXPECT_TRUE(ignorable) << "the run went on past a failure it must not ignore";
      EXPECT_EQ(record.ReplacedCount, 3);
      EXPECT_TRUE(scene.Data() == scene.imported);
    }
    EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{}) << "left behind after the error";
    scene.ExpectDirBackupWhole();
    ExpectEveryChangedEntryBackedUp(scene);
    withoutHandle += !fs::exists(scene.dirBackup) && fs::exists(scene.backupFolder) &&
                     !fs::is_empty(scene.backupFolder);
    ExpectRestoreBringsBackOriginal(scene);
    if (HasFailure()) {
      break;  // one broken failure point is shown in full, not a hundred times
    }
  }
  std::cout << "[ reliability ] import, I/O error: " << trace.size() << " failure points tried, "
            << aborted << " ended the run with an error, the others were ignored by rule; "
            << withoutHandle << " left copies without a directory backup file\n";
  RecordProperty("failure_points", static_cast<int>(trace.size()));
}

TEST(ImportFaultTest, ACrashAtAnyFileOperationLosesNoByteAndTheSetRestoresAll) {
  const std::vector<TracedOperation> trace = TraceWholeImport();
  LeftoverTally tally;
  for (std::uint64_t k = 1; k <= trace.size(); ++k) {
    SCOPED_TRACE("crash at operation " + std::to_string(k) + ": " + Describe(trace[k - 1]));
    ArchiveScene scene;
    const int status = RunCrashingChild(k, [&] {
      jobs::RunRecord record;
      Import(scene, record);
    });
    ASSERT_EQ(status, CrashExitStatus);
    ++tally.runs;
    // A crash cannot clean up; what it leaves must be hidden and outside the backup folder.
    for (const std::string& name : scene.Leftovers()) {
      const fs::path path = fs::path(scene.game) / name;
      if (name.rfind(".gta3_img.", 0) == 0 && fs::is_directory(path)) {
        ++tally.stagingFolders;
        tally.stagedFiles +=
            static_cast<int>(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
      } else if (name.rfind(".gta3.dirbak.", 0) == 0 && fs::is_regular_file(path)) {
        ++tally.temporaryDirBackups;
      } else {
        ADD_FAILURE() << "the crash left " << name << " in the archive's folder";
      }
    }
    scene.ExpectDirBackupWhole();
    ExpectEveryChangedEntryBackedUp(scene);
    // The directory backup file is made before the first copy: the restore window finds the set.
    if (!scene.ExpectWholeBackupCopies().empty()) {
      EXPECT_TRUE(fs::exists(scene.dirBackup)) << "copies without their directory backup file";
    }
    ExpectRestoreBringsBackOriginal(scene);
    if (HasFailure()) {
      break;
    }
  }
  std::cout << "[ reliability ] import, crash: " << trace.size() << " failure points tried; "
            << tally.Summary() << "\n";
  RecordProperty("failure_points", static_cast<int>(trace.size()));
}

}  // namespace
}  // namespace sw::test
