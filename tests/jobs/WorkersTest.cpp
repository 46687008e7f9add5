#include "jobs/Workers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/jobs/JobScene.h"
#include "tests/support/QueuedUiThread.h"

namespace sw::jobs {
namespace {

using test::JobScene;
namespace fs = std::filesystem;

// What the completion handler found when it ran.
struct Completion {
  int calls = 0;
  bool onUiThread = false;
  std::int32_t replaced = -1;
  std::string fatalMessage;
};

// Starts the worker and runs the UI thread's loop until its completion handler is done.
Completion RunWorker(platform::TThread& worker, const RunRecord& record) {
  sw::test::QueuedUiThread ui;
  Completion seen;
  worker.OnTerminate = [&](platform::TThread& self) {
    ++seen.calls;
    seen.onUiThread = ui.IsCurrent();
    seen.replaced = record.ReplacedCount;
    seen.fatalMessage = self.FatalMessage();
  };
  worker.Resume();
  ui.RunUntil([&] { return seen.calls > 0; });
  worker.WaitFor();
  return seen;
}

TEST(WorkersTest, ImporterRunsTheImportAndCompletesOnTheUiThread) {
  JobScene s;
  const std::string a = s.Input("a.txd", "new");
  Importer worker({s.archive.img, true, s.in, {"a.txd"}}, s.record, s.progress);
  const Completion seen = RunWorker(worker, s.record);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.onUiThread);
  EXPECT_EQ(seen.replaced, 1);
  EXPECT_EQ(seen.fatalMessage, "");
  EXPECT_EQ(s.Data(), s.OriginalWith(1, a));
  EXPECT_EQ(sw::test::ReadBytes(s.backupFolder + sw::test::Sep() + "a.txd"), s.OriginalSlot(1, 2));
}

TEST(WorkersTest, ImporterEndedByAnErrorStillCompletesAndKeepsTheErrorNamingTheFile) {
  JobScene s;
  fs::remove(s.archive.dir);
  s.Input("a.txd", "new");
  Importer worker({s.archive.img, false, s.in, {"a.txd"}}, s.record, s.progress);
  const Completion seen = RunWorker(worker, s.record);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.onUiThread);
  EXPECT_EQ(seen.replaced, 0);
  EXPECT_NE(seen.fatalMessage.find("\"" + s.archive.dir + "\""), std::string::npos)
      << seen.fatalMessage;
}

TEST(WorkersTest, BackupperRunsTheRestoreAndCompletesOnTheUiThread) {
  JobScene s;
  s.Input("a.txd", "new");
  RunImport({s.archive.img, true, s.in, {"a.txd"}}, s.record, s.progress);
  backupper worker(TakeRestoreInputs(s.dirBackup, s.archive.img), s.record, s.progress);
  const Completion seen = RunWorker(worker, s.record);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.onUiThread);
  EXPECT_EQ(seen.replaced, 1);
  EXPECT_EQ(seen.fatalMessage, "");
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_FALSE(fs::exists(s.backupFolder));
}

TEST(WorkersTest, BackupperEndedByAnErrorStillCompletesAndKeepsTheErrorNamingTheFile) {
  JobScene s;
  s.Input("a.txd", "new");
  RunImport({s.archive.img, true, s.in, {"a.txd"}}, s.record, s.progress);
  const std::string missing = s.folder / "missing.img";
  backupper worker(TakeRestoreInputs(s.dirBackup, missing), s.record, s.progress);
  const Completion seen = RunWorker(worker, s.record);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.onUiThread);
  EXPECT_EQ(seen.replaced, 0);
  EXPECT_NE(seen.fatalMessage.find(std::string("\"").append(s.folder / "missing.dir").append("\"")),
            std::string::npos)
      << seen.fatalMessage;
  EXPECT_TRUE(fs::exists(s.backupFolder + sw::test::Sep() + "a.txd"));
}

TEST(WorkersTest, AWorkerThatNeverStartedIsReleasedWithoutRunningItsJob) {
  JobScene s;
  s.Input("a.txd", "new");
  { const Importer worker({s.archive.img, true, s.in, {"a.txd"}}, s.record, s.progress); }
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_FALSE(fs::exists(s.backupFolder));
}

}  // namespace
}  // namespace sw::jobs
