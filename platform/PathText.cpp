// A path's 8-bit text: its bytes on POSIX, its ANSI form on Windows.
#include "platform/PathText.h"

#ifdef _WIN32
#include "platform/win32/WindowsNames.h"
#endif

namespace sw::platform {

std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
  if (std::optional<std::string> bytes = win32::PathBytes(path)) {
    return *std::move(bytes);
  }
  // A path the system gave in characters beyond any byte: its ANSI form, with "?" (which no
  // file name holds) for what has none.
  std::string text;
  for (const wchar_t c : path.native()) {
    const std::optional<std::string> one = win32::AnsiName(std::wstring_view(&c, 1));
    text += one ? *one : "?";
  }
  return text;
#else
  return path.string();
#endif
}

}  // namespace sw::platform
