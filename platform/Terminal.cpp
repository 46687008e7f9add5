// Standard output and error written as terminals, files and pipes on each system take it.
#include "platform/Terminal.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <string>

#include "platform/win32/ScreenText.h"
#else
#include <unistd.h>
#endif

#include <cstdio>

namespace sw::platform {
namespace {

FILE* File(StandardStream stream) {
  return stream == StandardStream::Output ? stdout : stderr;
}

#ifdef _WIN32
// Writes text to a console with the wide-character call; false when the stream is no console.
bool WriteToConsole(StandardStream stream, std::string_view text) {
  HANDLE handle =
      ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || ::GetConsoleMode(handle, &mode) == 0) {
    return false;
  }
  const std::wstring wide = win32::ScreenText(text);
  DWORD written = 0;
  ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  return true;
}

// Text for a file or a pipe, in one encoding: UTF-8 throughout, with the names and paths in it
// converted from the ANSI code page, as the console shows them.
std::string Utf8Throughout(std::string_view text) {
  const std::wstring wide = win32::ScreenText(text);
  if (wide.empty()) {
    return {};
  }
  const auto size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}
#endif

}  // namespace

bool IsTerminal(StandardStream stream) {
#ifdef _WIN32
  return ::_isatty(::_fileno(File(stream))) != 0;
#else
  return ::isatty(::fileno(File(stream))) != 0;
#endif
}

void WriteText(StandardStream stream, std::string_view text) {
  FILE* file = File(stream);
#ifdef _WIN32
  std::fflush(file);
  if (WriteToConsole(stream, text)) {
    return;
  }
  const std::string bytes = Utf8Throughout(text);
#else
  const std::string_view bytes = text;
#endif
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
}

}  // namespace sw::platform
