// The UI thread's messages taken and dispatched, dialog keys and the tab sequence included.
#include "platform/gui/win32/MessageLoop.h"

#include <windows.h>

#include "platform/gui/win32/Focus.h"

namespace sw::platform::win32 {
namespace {

bool Held(int key) {
  return (GetKeyState(key) & 0x8000) != 0;
}

// Tab and Shift+Tab (without Ctrl or Alt) go along the form's own tab sequence.
bool MovedFocus(HWND top, const MSG& message) {
  return message.message == WM_KEYDOWN && message.wParam == VK_TAB && !Held(VK_CONTROL) &&
         !Held(VK_MENU) && MoveAlongTabSequence(top, Held(VK_SHIFT));
}

void Dispatch(MSG& message) {
  HWND top = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (top != nullptr && MovedFocus(top, message)) {
    return;
  }
  if (top == nullptr || !IsDialogMessageW(top, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

bool HandleMessagesUntil(const std::function<bool()>& done) {
  MSG message{};
  while (!done()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return true;
    }
    Dispatch(message);
  }
  return false;
}

void HandlePendingMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Dispatch(message);
  }
}

}  // namespace sw::platform::win32
