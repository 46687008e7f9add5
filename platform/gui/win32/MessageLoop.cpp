#include "platform/gui/win32/MessageLoop.h"

#include <windows.h>

namespace sw::platform::win32 {

bool HandleMessagesUntil(const std::function<bool()>& done) {
  MSG message{};
  while (!done()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return true;
    }
    HWND top = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (top == nullptr || !IsDialogMessageW(top, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return false;
}

}  // namespace sw::platform::win32
