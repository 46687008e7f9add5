// The worker thread's life: created suspended, resumed, its end handed to the UI thread.
#include "platform/thread/TThread.h"

#include "platform/thread/ErrorText.h"
#include "platform/thread/UiThread.h"

namespace sw::platform {

// thread_ is declared last, so Run() finds the mutex, the condition variable and the flags already
// built when the new thread starts.
TThread::TThread() : thread_([this] { Run(); }) {}

TThread::~TThread() {
  EndThread();
}

// Repeatable, since after the first join thread_ is no longer joinable.
void TThread::EndThread() {
  {
    std::lock_guard lock(mutex_);
    if (!started_) {
      // Never resumed: wake the thread so that it ends without running anything.
      abandoned_ = true;
      started_ = true;
    }
  }
  changed_.notify_all();
  // Must come before join(): the worker may be waiting for OnTerminate, which this thread may have
  // to run itself, and a bare join() would then block both.
  WaitFor();
  if (thread_.joinable()) {
    thread_.join();
  }
}

void TThread::Resume() {
  {
    std::lock_guard lock(mutex_);
    started_ = true;
  }
  changed_.notify_all();
}

void TThread::Run() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_; });
    if (abandoned_) {
      finished_ = true;
      changed_.notify_all();
      return;
    }
  }
  try {
    Execute();
  } catch (...) {
    std::lock_guard lock(mutex_);
    fatal_ = std::current_exception();
  }
  std::unique_lock lock(mutex_);
  if (OnTerminate) {
    terminatePending_ = true;
    changed_.notify_all();
    if (UiThread* ui = InstalledUiThread()) {
      lock.unlock();
      ui->Post([this, taken = terminateTaken_] {
        // Whoever turns the flag from false to true runs the handler. The loser reads only the
        // shared flag, never this, which may be gone by then.
        if (!taken->exchange(true)) {
          TakeTerminate();
        }
      });
      lock.lock();
    }
    // The predicate also covers a handler that returned before the lock was taken again.
    changed_.wait(lock, [this] { return terminated_; });
  }
  finished_ = true;
  changed_.notify_all();
}

void TThread::TakeTerminate() {
  // The worker goes on also when the handler raises an error, which its caller then meets.
  struct Returned {
    TThread& thread;
    ~Returned() {
      {
        const std::lock_guard lock(thread.mutex_);
        thread.terminated_ = true;
      }
      thread.changed_.notify_all();
    }
  } returned{*this};
  OnTerminate(*this);
}

bool TThread::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void TThread::WaitFor() {
  const UiThread* ui = InstalledUiThread();
  const bool mayTakeTerminate = ui == nullptr || ui->IsCurrent();
  std::unique_lock lock(mutex_);
  while (!finished_) {
    // The exchange stands last, so the handler is claimed only once it is pending. After it ran,
    // the loop goes on until the worker has set finished_.
    if (mayTakeTerminate && terminatePending_ && !terminateTaken_->exchange(true)) {
      lock.unlock();
      TakeTerminate();
      lock.lock();
      continue;
    }
    // Only looks at the flag; the claim is made at the top of the loop.
    changed_.wait(lock, [&] {
      return finished_ || (mayTakeTerminate && terminatePending_ && !terminateTaken_->load());
    });
  }
}

std::exception_ptr TThread::FatalException() const {
  std::lock_guard lock(mutex_);
  return fatal_;
}

std::string TThread::FatalMessage() const {
  return ErrorText(FatalException());
}

}  // namespace sw::platform
