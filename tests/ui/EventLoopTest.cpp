// The nested event loop of either toolkit: a call posted to the UI thread ends it, and so does
// its bound, when no call comes.
#include "platform/gui/EventLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/thread/UiThread.h"
#include "tests/ui/GuiTestSupport.h"

namespace sw::platform {
namespace {

TEST(EventLoopTest, ACallPostedFromAnotherThreadRunsInTheLoopAndQuitsIt) {
  TEventLoop loop;
  bool ran = false;
  bool running = false;
  std::thread worker([&] {
    InstalledUiThread()->Post([&] {
      ran = true;
      running = loop.Running();
      loop.Quit();
    });
  });
  EXPECT_TRUE(loop.Run(test::WaitBound)) << "the posted call never came";
  worker.join();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(running);
  EXPECT_FALSE(loop.Running());
}

TEST(EventLoopTest, ALoopThatNothingQuitsEndsAtItsBoundAndSaysSo) {
  TEventLoop loop;
  EXPECT_FALSE(loop.Run(std::chrono::milliseconds(50)));
  EXPECT_FALSE(loop.Running());
  // The loop runs again, and a quit after a late end is its own.
  bool quit = false;
  InstalledUiThread()->Post([&] {
    quit = true;
    loop.Quit();
  });
  EXPECT_TRUE(loop.Run(test::WaitBound));
  EXPECT_TRUE(quit);
}

}  // namespace
}  // namespace sw::platform
