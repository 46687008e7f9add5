#pragma once

#include <functional>
#include <memory>

namespace sw::platform {

// Runs work on the UI thread and returns once it has returned: from a worker it wakes the UI
// thread, which takes the call the next time it handles events (also inside a modal box or a
// dialog); on the UI thread itself, or without an application, it runs work at once.
void RunOnUiThread(const std::function<void()>& work);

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
