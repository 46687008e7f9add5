// The application object's thread as the UI thread on Win32.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/gui/PostedCalls.h"
#include "platform/thread/UiThread.h"

namespace sw::platform {

// The thread that makes it (the application object's) as the UI thread: posted calls wait in
// a queue of ours and a message to a window of its own wakes the thread, which runs them from
// its message loop (also inside a modal box or a dialog, which a thread message would miss).
class Win32UiThread : public UiThread {
 public:
  Win32UiThread();
  ~Win32UiThread() override;

  bool IsCurrent() const override;
  void Post(std::function<void()> call) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void RunPosted();

  DWORD threadId_;
  HWND window_ = nullptr;
  PostedCalls calls_;
};

}  // namespace sw::platform
