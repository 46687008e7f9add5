// The tests' UI thread without a toolkit: calls posted to it run on it, and a wait for one that
// never comes ends at its deadline with a message.
#include "tests/support/QueuedUiThread.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace sw::test {
namespace {

TEST(QueuedUiThreadTest, ACallPostedFromAnotherThreadRunsOnTheUiThread) {
  QueuedUiThread ui;
  bool ran = false;
  std::thread::id ranOn;
  std::thread poster([&] {
    ui.Post([&] {
      ranOn = std::this_thread::get_id();
      ran = true;
    });
  });
  EXPECT_TRUE(ui.RunUntil([&] { return ran; }));
  poster.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(ui.IsCurrent());
}

TEST(QueuedUiThreadTest, AWaitForACallThatNeverComesFailsAtItsDeadline) {
  QueuedUiThread ui;
  bool returned = true;
  EXPECT_NONFATAL_FAILURE(
      returned = ui.RunUntil([] { return false; }, std::chrono::milliseconds(20)),
      "a hand-off was lost");
  EXPECT_FALSE(returned);
  // Calls that come, but never the one that is waited for, end at the deadline too.
  std::atomic<bool> stop{false};
  std::thread poster([&] {
    while (!stop) {
      ui.Post([] {});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_NONFATAL_FAILURE(
      returned = ui.RunUntil([] { return false; }, std::chrono::milliseconds(20)),
      "a hand-off was lost");
  stop = true;
  poster.join();
  EXPECT_FALSE(returned);
}

}  // namespace
}  // namespace sw::test
