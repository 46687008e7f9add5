#include "platform/Terminal.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <string>

#include "platform/win/ScreenText.h"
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
  const std::wstring wide = win::ScreenText(text);
  DWORD written = 0;
  ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  return true;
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
#endif
  std::fwrite(text.data(), 1, text.size(), file);
  std::fflush(file);
}

}  // namespace sw::platform
