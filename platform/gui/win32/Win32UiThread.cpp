// Posted calls woken by a message-only window and run from the message loop.
#include "platform/gui/win32/Win32UiThread.h"

#include "platform/gui/MessageBox.h"

namespace sw::platform {
namespace {

constexpr wchar_t WakeClass[] = L"SektorwerkUiThread";
constexpr UINT Wake = WM_APP + 2;

}  // namespace

Win32UiThread::Win32UiThread() : threadId_(GetCurrentThreadId()) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  if (!GetClassInfoExW(GetModuleHandleW(nullptr), WakeClass, &windowClass)) {
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = WakeClass;
    RegisterClassExW(&windowClass);
  }
  // A message-only window: never shown, only woken.
  window_ = CreateWindowExW(0, WakeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32UiThread::~Win32UiThread() {
  DestroyWindow(window_);
}

bool Win32UiThread::IsCurrent() const {
  return GetCurrentThreadId() == threadId_;
}

void Win32UiThread::Post(std::function<void()> call) {
  calls_.Push(std::move(call));
  PostMessageW(window_, Wake, 0, 0);
}

void Win32UiThread::RunPosted() {
  if (std::function<void()> call = calls_.TakeNext()) {
    // Like any event handler's, an error it raises reaches the standard error box.
    Guarded(std::move(call))();
  }
}

LRESULT CALLBACK Win32UiThread::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == Wake) {
    if (auto* self = reinterpret_cast<Win32UiThread*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      self->RunPosted();
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace sw::platform
