// The import, restore and extract workers: each job run on its thread, completed on the UI
// thread.
#include "jobs/Workers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tests/jobs/JobScene.h"
#include "tests/support/QueuedUiThread.h"

namespace sw::jobs {
namespace {

using test::JobScene;
using test::Names;
namespace fs = std::filesystem;

// What the completion handler found when it ran.
struct Completion {
  // RunWorker's loop waits for this to leave 0, and the test then expects exactly 1, so a handler
  // called twice before the worker ends shows as well.
  int calls = 0;
  bool onUiThread = false;
  // Starts at a count that no case expects, so it can't be mistaken for a run that replaced 0
  // files.
  std::int32_t replaced = -1;
  std::string fatalMessage;
};

// Starts the worker and runs the UI thread's loop until its completion handler is done.
Completion RunWorker(platform::TThread& worker, const RunRecord& record) {
  sw::test::QueuedUiThread ui;
  Completion seen;
  // Set before Resume, since a short job could otherwise end before its handler is in place. The
  // handler holds ui and seen by reference, so both must outlive the worker's run.
  worker.OnTerminate = [&](platform::TThread& self) {
    ++seen.calls;
    seen.onUiThread = ui.IsCurrent();
    // Read inside the handler, so the test sees the count as it stands at completion, not at some
    // later moment.
    seen.replaced = record.ReplacedCount;
    seen.fatalMessage = self.FatalMessage();
  };
  worker.Resume();
  ui.RunUntil([&] { return seen.calls > 0; });
  // The handler having run does not show that the thread has ended. Waiting here keeps the locals
  // it refers to alive until then, and lets the caller check the disk with no job still at work.
  worker.WaitFor();
  return seen;
}

// One worker's run: how the scene is made ready and the worker made, and what it must leave.
struct WorkerCase {
  const char* name;
  // Prepares the scene and returns the worker not yet started; RunWorker starts it once the
  // handler is set.
  std::function<std::unique_ptr<platform::TThread>(JobScene&)> make;
  // The expected ReplacedCount. An extraction counts the files it wrote out in the same field,
  // hence 2 there although the archive is not changed.
  std::int32_t replaced;
  // The file that the error ending the run names; none for a run that no error ends.
  std::function<std::string(const JobScene&)> namedByError;
  std::function<void(const JobScene&)> expectOnDisk;
};

TEST(WorkersTest, EachWorkerRunsItsJobAndCompletesOnTheUiThreadAlsoWhenAnErrorEndsIt) {
  const WorkerCase cases[] = {
      {"an import",
       [](JobScene& s) -> std::unique_ptr<platform::TThread> {
         s.Input("a.txd", "new");
         return std::make_unique<Importer>(ImportInputs{s.archive.img, true, s.in, {"a.txd"}},
                                           s.record, s.progress);
       },
       1, nullptr,
       [](const JobScene& s) {
         EXPECT_EQ(s.Data(), s.OriginalWith(1, "new"));
         // The copy is the whole old slot, two sectors or 4096 bytes, however short the new file
         // is.
         EXPECT_EQ(sw::test::ReadBytes(s.backupFolder + sw::test::Sep() + "a.txd"),
                   s.OriginalSlot(1, 2));
       }},
      {"an import without its directory file",
       [](JobScene& s) -> std::unique_ptr<platform::TThread> {
         fs::remove(s.archive.dir);
         s.Input("a.txd", "new");
         return std::make_unique<Importer>(ImportInputs{s.archive.img, false, s.in, {"a.txd"}},
                                           s.record, s.progress);
       },
       0, [](const JobScene& s) { return s.archive.dir; },
       [](const JobScene& s) { EXPECT_EQ(s.Data(), s.original); }},
      {"a restore",
       [](JobScene& s) -> std::unique_ptr<platform::TThread> {
         s.Input("a.txd", "new");
         // Runs on the test's own thread, as the set must exist before TakeRestoreInputs reads it.
         // It leaves a count of 1 in the shared record; a restore that added to it would end at 2,
         // not 1.
         RunImport({s.archive.img, true, s.in, {"a.txd"}}, s.record, s.progress);
         return std::make_unique<backupper>(TakeRestoreInputs(s.dirBackup, s.archive.img), s.record,
                                            s.progress);
       },
       1, nullptr,
       [](const JobScene& s) {
         EXPECT_EQ(s.Data(), s.original);
         EXPECT_FALSE(fs::exists(s.backupFolder));
       }},
      {"a restore into an archive that is not there",
       [](JobScene& s) -> std::unique_ptr<platform::TThread> {
         s.Input("a.txd", "new");
         RunImport({s.archive.img, true, s.in, {"a.txd"}}, s.record, s.progress);
         // The inputs are taken without an error although the archive is missing; the run itself
         // fails, naming the .dir. The 0 expected also shows that the import's count of 1 does not
         // survive into the failed restore.
         return std::make_unique<backupper>(
             TakeRestoreInputs(s.dirBackup, s.folder / "missing.img"), s.record, s.progress);
       },
       0, [](const JobScene& s) { return s.folder / "missing.dir"; },
       [](const JobScene& s) {
         EXPECT_TRUE(fs::exists(s.backupFolder + sw::test::Sep() + "a.txd"));
       }},
      {"an extraction into a folder that is not there yet",
       [](JobScene& s) -> std::unique_ptr<platform::TThread> {
         return std::make_unique<Extractor>(
             ExtractInputs{
                 s.archive.img, {"a.txd", "b.dff"}, (s.folder.Path() / "out" / "deep").string()},
             s.record, s.progress);
       },
       2, nullptr,
       [](const JobScene& s) {
         const fs::path out = s.folder.Path() / "out" / "deep";
         EXPECT_EQ(Names(out), (std::vector<std::string>{"a.txd", "b.dff"}));
         EXPECT_EQ(sw::test::ReadBytes(out / "a.txd"), s.OriginalSlot(1, 2));
         EXPECT_EQ(sw::test::ReadBytes(out / "b.dff"), s.OriginalSlot(3, 1));
         // The maximum is set once, to the number of names, and the position moves on once per
         // file.
         EXPECT_EQ(s.progress.maxima, (std::vector<int>{2}));
         EXPECT_EQ(s.progress.positions, (std::vector<int>{1, 2}));
       }},
      {"an extraction from an archive without its directory file",
       [](JobScene& s) -> std::unique_ptr<platform::TThread> {
         fs::remove(s.archive.dir);
         return std::make_unique<Extractor>(
             ExtractInputs{s.archive.img, {"a.txd"}, s.folder / "out"}, s.record, s.progress);
       },
       0, [](const JobScene& s) { return s.archive.dir; },
       [](const JobScene& s) {
         EXPECT_FALSE(fs::exists(s.folder.Path() / "out")) << "made before the archive was read";
       }},
  };
  for (const WorkerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the worker and so destroyed after it, because the worker reports into this
    // scene's record and progress.
    JobScene s;
    const std::unique_ptr<platform::TThread> worker = c.make(s);
    const Completion seen = RunWorker(*worker, s.record);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.onUiThread);
    EXPECT_EQ(seen.replaced, c.replaced);
    if (c.namedByError) {
      // The quotes are part of the search, so a longer path that merely contains the expected one
      // does not match.
      EXPECT_NE(seen.fatalMessage.find("\"" + c.namedByError(s) + "\""), std::string::npos)
          << seen.fatalMessage;
    } else {
      EXPECT_EQ(seen.fatalMessage, "");
    }
    c.expectOnDisk(s);
  }
}

TEST(WorkersTest, AWorkerThatNeverStartedIsReleasedWithoutRunningItsJob) {
  JobScene s;
  s.Input("a.txd", "new");
  { const Importer worker({s.archive.img, true, s.in, {"a.txd"}}, s.record, s.progress); }
  // The worker was destroyed at the end of the inner block, so a job started by its destructor
  // would show here.
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_FALSE(fs::exists(s.backupFolder));
}

}  // namespace
}  // namespace sw::jobs
