// The calls posted to the UI thread, in order, behind a mutex of their own.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace sw::platform {

// The calls posted to the UI thread, in the order posted, behind a mutex of their own: the
// toolkit only carries the wake-up, so no functor of ours crosses threads through it and the
// hand-off is one that ThreadSanitizer can follow.
class PostedCalls {
 public:
  void Push(std::function<void()> call) {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }

  // The oldest call, taken out of the queue; empty when none waits.
  std::function<void()> TakeNext() {
    const std::lock_guard lock(mutex_);
    if (calls_.empty()) {
      return {};
    }
    std::function<void()> call = std::move(calls_.front());
    calls_.pop_front();
    return call;
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> calls_;
};

}  // namespace sw::platform
