// A UI thread for tests without a toolkit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/thread/UiThread.h"
#include "tests/support/WaitBound.h"

namespace sw::test {

// A UI thread for tests without a toolkit, installed while it lives: the thread that creates
// it is the UI thread, and calls posted to it run when that thread runs its loop.
class QueuedUiThread : public platform::UiThread {
 public:
  QueuedUiThread();

  bool IsCurrent() const override;
  void Post(std::function<void()> call) override;

  // The UI thread's message loop: runs posted calls as they come, until done() holds after one
  // (true). Once bound has passed without that, the hand-off it waited for was lost: the test
  // fails with a message that says so, at once rather than at the test's timeout (false).
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = WaitBound);

 private:
  std::thread::id id_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> calls_;
  platform::UiThreadInstallation installation_{*this};
};

}  // namespace sw::test
