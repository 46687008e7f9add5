// The nested event loop on Win32: a message loop of its own until Quit.
#include "platform/gui/EventLoop.h"

#include <windows.h>

#include "platform/gui/win32/MessageLoop.h"

namespace sw::platform {

struct TEventLoop::Native {
  bool quit = false;
};

TEventLoop::TEventLoop() : native_(std::make_unique<Native>()) {}

TEventLoop::~TEventLoop() = default;

void TEventLoop::Run() {
  running_ = true;
  native_->quit = false;
  win32::HandleMessagesUntil([this] { return native_->quit; });
  running_ = false;
}

bool TEventLoop::Run(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  // A thread timer's messages wake the loop to look at the clock.
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, nullptr);
  running_ = true;
  native_->quit = false;
  win32::HandleMessagesUntil(
      [&] { return native_->quit || std::chrono::steady_clock::now() >= deadline; });
  running_ = false;
  KillTimer(nullptr, timer);
  return native_->quit;
}

void TEventLoop::Quit() {
  native_->quit = true;
  // Wakes the loop, which then sees that it is to end.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

}  // namespace sw::platform
