#include "platform/Terminal.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <string>

#include "platform/TextEncoding.h"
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
// The text as a console shows it: the program's own texts are UTF-8, the names and paths in
// them 8-bit text of the ANSI code page. Each well-formed UTF-8 sequence is read as UTF-8,
// every other byte in the ANSI code page.
std::wstring ConsoleText(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = Utf8SequenceLength(text, at);
    const UINT codePage = length == 0 ? CP_ACP : CP_UTF8;
    length = length == 0 ? 1 : length;
    wchar_t units[2] = {};
    const int count =
        ::MultiByteToWideChar(codePage, 0, text.data() + at, static_cast<int>(length), units, 2);
    wide.append(units, count > 0 ? static_cast<std::size_t>(count) : 0);
    at += length;
  }
  return wide;
}

// Writes text to a console with the wide-character call; false when the stream is no console.
bool WriteToConsole(StandardStream stream, std::string_view text) {
  HANDLE handle =
      ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || ::GetConsoleMode(handle, &mode) == 0) {
    return false;
  }
  const std::wstring wide = ConsoleText(text);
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
