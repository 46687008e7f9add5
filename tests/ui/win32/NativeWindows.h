// What the Win32 tests read of any window: its children, class and text.
#pragma once

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/win32/Win32Controls.h"

// What the tests read of any window, the program's or the system's, in this process or another.

namespace sw::test::win32 {

using platform::win32::WindowText;

inline std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

// Class names compare without regard to case ("Button", "BUTTON").
inline bool IsClass(HWND hwnd, std::wstring_view name) {
  return CompareStringOrdinal(ClassOf(hwnd).c_str(), -1, name.data(), static_cast<int>(name.size()),
                              TRUE) == CSTR_EQUAL;
}

// Every window below window, its children's children included.
inline std::vector<HWND> Children(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

}  // namespace sw::test::win32
