// The application object's thread is the UI thread that workers hand their completion
// handlers to, through the hook it installs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include <functional>
#include <stdexcept>
#include <utility>

#include "platform/gui/EventLoop.h"
#include "platform/thread/TThread.h"
#include "tests/support/ProbeThread.h"
#include "tests/ui/GuiTestSupport.h"

namespace sw::platform {
namespace {

using Probe = test::ProbeThread;

// Checks that a worker's OnTerminate runs on the application object's thread, whether an event
// loop or WaitFor brings it there, and that an error it throws ends as a message. Each test sets
// the handler before Resume and calls WaitFor before it checks the results.
bool OnApplicationThread() {
  return QThread::currentThread() == QApplication::instance()->thread();
}

TEST(QtUiThreadTest, OnTerminateRunsFromTheApplicationsEventLoopWhileTheWorkerWaits) {
  // Starts at the opposite of the expected value, so a worker body that never ran fails the check
  // too.
  bool executeOnUiThread = true;
  bool onUiThread = false;
  bool workerStillRunning = false;
  Probe worker([&] { executeOnUiThread = OnApplicationThread(); });
  TEventLoop loop;
  worker.OnTerminate = [&](TThread& self) {
    onUiThread = OnApplicationThread();
    // Read inside the handler, as after WaitFor the worker has finished and the answer would be
    // lost.
    workerStillRunning = !self.Finished();
    loop.Quit();
  };
  worker.Resume();
  EXPECT_TRUE(loop.Run(test::WaitBound)) << "OnTerminate never reached the event loop";
  worker.WaitFor();
  EXPECT_FALSE(executeOnUiThread);
  EXPECT_TRUE(onUiThread);
  EXPECT_TRUE(workerStillRunning);
}

TEST(QtUiThreadTest, WaitForOnTheApplicationThreadTakesOnTerminateWithoutAnEventLoop) {
  bool onUiThread = false;
  Probe worker([] {});
  worker.OnTerminate = [&](TThread&) { onUiThread = OnApplicationThread(); };
  worker.Resume();
  worker.WaitFor();
  EXPECT_TRUE(onUiThread);
  // The call it posted finds the handler taken and does nothing.
  QApplication::processEvents();
  EXPECT_TRUE(worker.Finished());
}

TEST(QtUiThreadTest, AnErrorRaisedByOnTerminateReachesTheStandardErrorBox) {
  Probe worker([] {});
  TEventLoop loop;
  worker.OnTerminate = [&](TThread&) {
    // Quit comes before the throw: nothing after it would run, and loop.Run would wait out its
    // bound.
    loop.Quit();
    throw std::runtime_error("Datei \"x\" konnte nicht gelesen werden");
  };
  worker.Resume();
  EXPECT_TRUE(loop.Run(test::WaitBound)) << "OnTerminate never reached the event loop";
  worker.WaitFor();
  EXPECT_EQ(test::Messages().Texts(),
            std::vector<std::string>{"Datei \"x\" konnte nicht gelesen werden"});
}

}  // namespace
}  // namespace sw::platform
