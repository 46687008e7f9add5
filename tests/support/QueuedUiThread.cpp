// The tests' UI thread: a queue of posted calls and a loop that runs them, to a deadline.
#include "tests/support/QueuedUiThread.h"

#include <gtest/gtest.h>

#include <utility>

namespace sw::test {

QueuedUiThread::QueuedUiThread() = default;

bool QueuedUiThread::IsCurrent() const {
  return std::this_thread::get_id() == id_;
}

void QueuedUiThread::Post(std::function<void()> call) {
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  // Notified after the lock is released, so that the woken loop need not wait for mutex_.
  posted_.notify_all();
}

bool QueuedUiThread::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  // done() is asked before the queue, so a condition that already holds returns true without
  // running any call.
  while (!done()) {
    std::function<void()> call;
    {
      std::unique_lock lock(mutex_);
      if (!posted_.wait_until(lock, deadline, [this] { return !calls_.empty(); })) {
        ADD_FAILURE() << "the UI thread waited " << bound.count()
                      << " ms for the call it was to run, which never came: a hand-off was lost";
        return false;
      }
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    // Run with mutex_ released: the call may itself Post(), which takes the same mutex.
    call();
  }
  return true;
}

}  // namespace sw::test
