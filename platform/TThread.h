#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sw::platform {

// A worker thread in the way the windows use it: the thread is created suspended with the
// object, Resume() lets it run Execute(), and when Execute() has ended, normally or through
// an error, OnTerminate runs on the UI thread (the thread of the QCoreApplication) while the
// worker waits for it to return. An error that ended Execute() is kept, never rethrown.
class TThread {
 public:
  // Fails with std::system_error when the system cannot create the thread.
  TThread();
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Resume();
  // Blocks until the thread has ended; from the UI thread it keeps handling events meanwhile,
  // so that OnTerminate can run.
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

  mutable std::mutex mutex_;
  std::condition_variable resumed_;
  bool started_ = false;
  bool finished_ = false;
  bool abandoned_ = false;
  std::exception_ptr fatal_;
  std::thread thread_;
};

}  // namespace sw::platform
