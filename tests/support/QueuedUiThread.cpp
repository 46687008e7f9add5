#include "tests/support/QueuedUiThread.h"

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
  posted_.notify_all();
}

void QueuedUiThread::RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    std::function<void()> call;
    {
      std::unique_lock lock(mutex_);
      posted_.wait(lock, [this] { return !calls_.empty(); });
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    call();
  }
}

}  // namespace sw::test
