#include "platform/TThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

namespace sw::platform {
namespace {

// A worker whose run method is a function, ended before that function is destroyed.
class Probe : public TThread {
 public:
  explicit Probe(std::function<void()> body) : body_(std::move(body)) {}
  ~Probe() override { EndThread(); }

 protected:
  void Execute() override { body_(); }

 private:
  std::function<void()> body_;
};

// What the completion handler saw when it ran.
struct Completion {
  bool ran = false;
  bool onUiThread = false;
  bool workerStillRunning = false;
  std::string fatalMessage;
};

// Starts the worker and runs an event loop on the UI thread until its completion handler has
// returned, as a window's message loop would.
Completion RunToCompletion(TThread& worker) {
  Completion seen;
  QEventLoop loop;
  worker.OnTerminate = [&](TThread& self) {
    seen.ran = true;
    seen.onUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    seen.workerStillRunning = !self.Finished();
    seen.fatalMessage = self.FatalMessage();
    loop.quit();
  };
  worker.Resume();
  loop.exec();
  worker.WaitFor();
  return seen;
}

TEST(TThreadTest, ExecuteRunsOnItsOwnThreadAndOnTerminateOnTheUiThreadWhileTheWorkerWaits) {
  std::thread::id executeThread;
  Probe worker([&] { executeThread = std::this_thread::get_id(); });
  const Completion seen = RunToCompletion(worker);
  EXPECT_NE(executeThread, std::thread::id());
  EXPECT_NE(executeThread, std::this_thread::get_id());
  EXPECT_TRUE(seen.ran);
  EXPECT_TRUE(seen.onUiThread);
  EXPECT_TRUE(seen.workerStillRunning);
  EXPECT_TRUE(worker.Finished());
  EXPECT_EQ(worker.FatalException(), nullptr);
  EXPECT_EQ(seen.fatalMessage, "");
}

TEST(TThreadTest, AnErrorThatEndsExecuteIsKeptAndOnTerminateStillRuns) {
  Probe worker([] { throw std::runtime_error("Datei \"x\" konnte nicht geöffnet werden"); });
  const Completion seen = RunToCompletion(worker);
  EXPECT_TRUE(seen.ran);
  EXPECT_TRUE(seen.onUiThread);
  EXPECT_NE(worker.FatalException(), nullptr);
  EXPECT_EQ(seen.fatalMessage, "Datei \"x\" konnte nicht geöffnet werden");
  EXPECT_EQ(worker.FatalMessage(), seen.fatalMessage);
}

TEST(TThreadTest, AnErrorOfNoKnownKindHasAGenericText) {
  Probe worker([] { throw 42; });
  EXPECT_EQ(RunToCompletion(worker).fatalMessage, "unbekannter Fehler");
}

TEST(TThreadTest, WaitForOnTheUiThreadLetsOnTerminateRun) {
  bool handled = false;
  Probe worker([] {});
  worker.OnTerminate = [&](TThread&) { handled = true; };
  worker.Resume();
  worker.WaitFor();  // no event loop of its own: WaitFor has to take the handler's call
  EXPECT_TRUE(handled);
  EXPECT_TRUE(worker.Finished());
}

TEST(TThreadTest, AWorkerNeverResumedEndsWithoutRunningExecute) {
  bool ran = false;
  bool handled = false;
  {
    Probe worker([&] { ran = true; });
    worker.OnTerminate = [&](TThread&) { handled = true; };
  }
  EXPECT_FALSE(ran);
  EXPECT_FALSE(handled);
}

}  // namespace
}  // namespace sw::platform
