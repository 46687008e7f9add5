// The worker thread of the windows' runs, with its completion handler on the UI thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace sw::platform {

// A worker thread in the way the windows use it: the thread is created suspended with the
// object, Resume() lets it run Execute(), and when Execute() has ended, normally or through
// an error, OnTerminate runs while the worker waits for it to return: on the UI thread when
// one is installed (platform/thread/UiThread.h), otherwise on the thread that waits for the run in
// WaitFor(). An error that ended Execute() is kept, never rethrown; one that OnTerminate
// raises goes to whoever ran it (the UI thread's event handling, or WaitFor's caller).
class TThread {
 public:
  // Fails with std::system_error when the system cannot create the thread.
  TThread();
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Resume();
  // Blocks until the thread has ended. Called on the UI thread (or on any thread when there
  // is no UI thread), it runs OnTerminate itself once Execute() has ended, so that waiting
  // never blocks the handler it waits for.
  void WaitFor();
  bool Finished() const;

  // The error that ended Execute(), or null.
  std::exception_ptr FatalException() const;
  // Its text, or empty.
  std::string FatalMessage() const;

  std::function<void(TThread&)> OnTerminate;

 protected:
  virtual void Execute() = 0;
  // Ends the thread: one never resumed ends without running Execute(), one that runs is waited
  // for. A derived destructor calls it first, so that Execute() never outlives the members it
  // uses; calling it again does nothing.
  void EndThread();

 private:
  void Run();
  // Runs OnTerminate unless another thread has taken it already.
  void TakeTerminate();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool abandoned_ = false;
  bool terminatePending_ = false;  // Execute() has ended; OnTerminate waits for a taker
  bool terminated_ = false;        // OnTerminate has returned
  bool finished_ = false;
  // Shared with a call posted to the UI thread, which may run after this object is gone when
  // a waiting UI thread has taken OnTerminate first.
  std::shared_ptr<std::atomic<bool>> terminateTaken_ = std::make_shared<std::atomic<bool>>(false);
  std::exception_ptr fatal_;
  std::thread thread_;
};

}  // namespace sw::platform
