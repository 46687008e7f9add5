// The worker thread: its run, its completion handler on the UI thread, and its errors.
#include "platform/thread/TThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "platform/thread/ErrorText.h"
#include "tests/support/ProbeThread.h"
#include "tests/support/QueuedUiThread.h"

namespace sw::platform {
namespace {

using test::QueuedUiThread;

using Probe = test::ProbeThread;

// What the completion handler saw when it ran.
struct Completion {
  bool ran = false;
  std::thread::id thread;
  // Read inside the handler: true means the worker thread has not ended yet and is waiting for the
  // handler to return.
  bool workerStillRunning = false;
  std::string fatalMessage;
};

// Records into seen what the worker's completion handler finds.
void Observe(TThread& worker, Completion& seen) {
  // The handler keeps a reference to seen, so seen has to live until the worker has ended.
  worker.OnTerminate = [&seen](TThread& self) {
    seen.ran = true;
    seen.thread = std::this_thread::get_id();
    seen.workerStillRunning = !self.Finished();
    seen.fatalMessage = self.FatalMessage();
  };
}

// Starts the worker and runs the UI thread's loop until its completion handler has returned,
// as a window's message loop would.
Completion RunToCompletion(TThread& worker, QueuedUiThread& ui) {
  Completion seen;
  Observe(worker, seen);
  worker.Resume();
  // The handler is expected on this same thread, out of the loop, so the plain bool needs no lock.
  ui.RunUntil([&] { return seen.ran; });
  // The handler has returned, but the worker thread may still be on its way out. Waiting here lets
  // callers check Finished(), and lets the local seen go out of scope with no handler left to
  // write to it.
  worker.WaitFor();
  return seen;
}

TEST(TThreadTest, ExecuteRunsOnItsOwnThreadAndOnTerminateOnTheUiThreadWhileTheWorkerWaits) {
  QueuedUiThread ui;
  std::thread::id executeThread;
  Probe worker([&] { executeThread = std::this_thread::get_id(); });
  const Completion seen = RunToCompletion(worker, ui);
  // A default id stands for no thread, so this fails if the body never ran and set it.
  EXPECT_NE(executeThread, std::thread::id());
  EXPECT_NE(executeThread, std::this_thread::get_id());
  EXPECT_TRUE(seen.ran);
  EXPECT_EQ(seen.thread, std::this_thread::get_id());
  EXPECT_TRUE(seen.workerStillRunning);
  EXPECT_TRUE(worker.Finished());
  EXPECT_EQ(worker.FatalException(), nullptr);
  EXPECT_EQ(seen.fatalMessage, "");
}

// What ended Execute(), and the text the completion handler finds for it.
struct EndCase {
  const char* name;
  std::function<void()> body;
  std::string message;
};

TEST(TThreadTest, AnErrorThatEndsExecuteIsKeptAndOnTerminateStillRuns) {
  const EndCase cases[] = {
      {"file error", [] { throw std::runtime_error("Datei \"x\" konnte nicht geöffnet werden"); },
       "Datei \"x\" konnte nicht geöffnet werden"},
      {"error of no known kind", [] { throw 42; }, "Ein unbekannter Fehler ist aufgetreten."},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    QueuedUiThread ui;
    Probe worker(c.body);
    const Completion seen = RunToCompletion(worker, ui);
    EXPECT_TRUE(seen.ran);
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
    EXPECT_NE(worker.FatalException(), nullptr);
    // The text is compared twice, as the handler saw it and after the worker has ended, so the
    // error has to outlive the handler.
    EXPECT_EQ(seen.fatalMessage, c.message);
    EXPECT_EQ(worker.FatalMessage(), c.message);
  }
}

TEST(TThreadTest, AnErrorWithoutATextHasTheOneUnknownErrorText) {
  EXPECT_EQ(UnknownErrorText(), "Ein unbekannter Fehler ist aufgetreten.");
  EXPECT_EQ(ErrorText(std::make_exception_ptr(42)), UnknownErrorText());
  // No exception gives an empty text, not the unknown-error one; a run that ends normally shows
  // the same "" in the first test.
  EXPECT_EQ(ErrorText(nullptr), "");
}

TEST(TThreadTest, WaitForOnTheUiThreadRunsOnTerminateWhenNoLoopTakesIt) {
  const QueuedUiThread ui;
  Completion seen;
  Probe worker([] {});
  Observe(worker, seen);
  worker.Resume();
  worker.WaitFor();  // the loop never runs: WaitFor has to take the handler itself
  EXPECT_TRUE(seen.ran);
  EXPECT_EQ(seen.thread, std::this_thread::get_id());
  EXPECT_TRUE(seen.workerStillRunning);
  EXPECT_TRUE(worker.Finished());
}

TEST(TThreadTest, AWaitOnAnotherThreadLeavesOnTerminateToTheUiThread) {
  QueuedUiThread ui;
  Completion seen;
  bool waitEnded = false;
  Probe worker([] {});
  Observe(worker, seen);
  worker.Resume();
  std::thread waiter([&] {
    worker.WaitFor();
    // The waiter posts the change instead of making it, so waitEnded is written and read on the UI
    // thread alone.
    ui.Post([&] { waitEnded = true; });
  });
  ui.RunUntil([&] { return waitEnded; });
  waiter.join();
  EXPECT_TRUE(seen.ran);
  // Had the waiter taken the handler itself, its own id would stand here.
  EXPECT_EQ(seen.thread, std::this_thread::get_id());
  EXPECT_TRUE(seen.workerStillRunning);
}

TEST(TThreadTest, WithoutAUiThreadOnTerminateRunsOnTheThreadThatWaits) {
  Completion seen;
  std::thread::id waiterThread;
  Probe worker([] {});
  Observe(worker, seen);
  worker.Resume();
  std::thread waiter([&] {
    // Set before the wait and read after join(), so the two threads do not touch it at once.
    waiterThread = std::this_thread::get_id();
    worker.WaitFor();
  });
  waiter.join();
  EXPECT_TRUE(seen.ran);
  EXPECT_EQ(seen.thread, waiterThread);
  EXPECT_TRUE(seen.workerStillRunning);
  EXPECT_TRUE(worker.Finished());
}

TEST(TThreadTest, AWorkerNeverResumedEndsWithoutRunningExecute) {
  const QueuedUiThread ui;
  bool ran = false;
  bool handled = false;
  {
    // The inner scope destroys the worker before the checks, so a body or handler run by its
    // destructor would be noticed too.
    Probe worker([&] { ran = true; });
    worker.OnTerminate = [&](TThread&) { handled = true; };
  }
  EXPECT_FALSE(ran);
  EXPECT_FALSE(handled);
}

}  // namespace
}  // namespace sw::platform
