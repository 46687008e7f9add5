// Starts the program and looks at its windows from outside its process, as a screen reader
// does: each window by its class and caption, each control by its place in its parent and its
// text. Then it opens the restore window from the menu and ends the program by closing the
// main window. Prints each check; the exit code is the number failed.
//   window_probe PROGRAM.exe
// windows.h first: the other system headers build on it.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devtools/ProgramRun.h"
#include "platform/gui/win32/Win32Controls.h"
#include "tests/ui/WindowTables.h"
#include "tests/ui/win32/NativeWindows.h"

namespace {

using sw::test::win32::Children;
using sw::test::win32::ClassOf;
using sw::test::win32::WindowText;

int failed = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  failed += ok ? 0 : 1;
}

std::wstring Wide(const char* utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length > 0 ? length - 1 : 0));
  return wide;
}

int Scale(int pixels) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return MulDiv(pixels, dpi > 0 ? dpi : 96, 96);
}

struct Wanted {
  DWORD process;
  std::wstring caption;
  HWND found = nullptr;
};

// A shown window of the program's class with the caption, of the started process only: other
// programs (tests among them) may show windows of the same caption meanwhile.
HWND WaitForWindow(DWORD process, const char* caption) {
  Wanted wanted{process, Wide(caption)};
  for (int tries = 0; tries < 600 && wanted.found == nullptr; ++tries) {
    EnumWindows(
        [](HWND hwnd, LPARAM data) {
          auto& wanted = *reinterpret_cast<Wanted*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(hwnd, &owner);
          if (owner == wanted.process && ClassOf(hwnd) == L"SektorwerkForm" &&
              WindowText(hwnd) == wanted.caption && IsWindowVisible(hwnd) != FALSE) {
            wanted.found = hwnd;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&wanted));
    if (wanted.found == nullptr) {
      Sleep(50);
    }
  }
  return wanted.found;
}

RECT InParent(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The control of row: a child of the window, or of the control named as its parent, at the
// row's bounds on this screen, showing the row's text; null when there is none.
HWND Find(HWND window, const std::vector<HWND>& children, const sw::test::WindowTable& table,
          const sw::test::ControlRow& row) {
  HWND parent = std::string(row.parent) == "ClientArea" ? window : nullptr;
  for (const sw::test::ControlRow& other : table.controls) {
    if (std::string(other.name) == row.parent) {
      parent = Find(window, children, table, other);
    }
  }
  if (parent == nullptr) {
    return nullptr;
  }
  for (HWND child : children) {
    if (GetParent(child) != parent) {
      continue;
    }
    const RECT r = InParent(child);
    const bool corner = r.left == Scale(row.bounds.left) && r.top == Scale(row.bounds.top);
    const bool size =
        r.right - r.left == Scale(row.bounds.width) && r.bottom - r.top == Scale(row.bounds.height);
    const bool text = row.text == nullptr || WindowText(child) == Wide(row.text);
    if (corner && size && text) {
      return child;
    }
  }
  return nullptr;
}

void CheckWindow(HWND window, const sw::test::WindowTable& table) {
  Check(window != nullptr, std::string("the window \"") + table.caption + "\" shows");
  if (window == nullptr) {
    return;
  }
  RECT client{};
  GetClientRect(window, &client);
  Check(client.right == Scale(table.clientWidth) && client.bottom == Scale(table.clientHeight),
        std::string("its client area is ") + std::to_string(table.clientWidth) + " x " +
            std::to_string(table.clientHeight));
  const std::vector<HWND> children = Children(window);
  for (const sw::test::ControlRow& row : table.controls) {
    Check(Find(window, children, table, row) != nullptr,
          std::string("  ") + row.name + " at its bounds");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_probe PROGRAM.exe\n");
    return 2;
  }
  sw::devtools::ProgramStart start;
  start.program = std::filesystem::path(Wide(argv[1]));
  std::unique_ptr<sw::devtools::StartedProgram> program;
  try {
    program = std::make_unique<sw::devtools::StartedProgram>(start);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window_probe: %s\n", e.what());
    return 2;
  }
  const auto process = static_cast<DWORD>(program->Id());

  HWND main = WaitForWindow(process, sw::test::MainWindowTable().caption);
  CheckWindow(main, sw::test::MainWindowTable());
  if (main != nullptr) {
    // Datei > Backup ..., the bar's first item, shows the restore window. (Another process's
    // menus cannot be read under wine, so the item is chosen by its command.)
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(sw::platform::FirstMenuCommand, 0), 0);
    CheckWindow(WaitForWindow(process, sw::test::RestoreWindowTable().caption),
                sw::test::RestoreWindowTable());
    PostMessageW(main, WM_CLOSE, 0, 0);
  }
  const bool ended = program->WaitFor(std::chrono::seconds(30));
  if (!ended) {
    program->Kill();
  }
  Check(ended && program->Wait() == 0, "closing the main window ends the program with 0");
  std::printf("%d failed\n", failed);
  return failed;
}
