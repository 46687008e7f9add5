// A nested event loop on the UI thread, ended by Quit or by a bound.
#pragma once

#include <chrono>
#include <memory>

namespace sw::platform {

// A nested event loop on the UI thread: Run handles events until Quit is called from one of
// them, so that a handler can wait for something without blocking the windows.
class TEventLoop {
 public:
  TEventLoop();
  TEventLoop(const TEventLoop&) = delete;
  TEventLoop& operator=(const TEventLoop&) = delete;
  ~TEventLoop();

  void Run();
  // Run for at most bound: true when Quit ended it, false when the bound did. The tests' loops
  // take one, so that a hand-off that never comes fails in seconds with a message.
  bool Run(std::chrono::milliseconds bound);
  void Quit();
  bool Running() const noexcept { return running_; }

 private:
  struct Native;
  std::unique_ptr<Native> native_;
  bool running_ = false;
};

}  // namespace sw::platform
