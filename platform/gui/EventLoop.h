#pragma once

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
  void Quit();
  bool Running() const noexcept { return running_; }

 private:
  struct Native;
  std::unique_ptr<Native> native_;
  bool running_ = false;
};

}  // namespace sw::platform
