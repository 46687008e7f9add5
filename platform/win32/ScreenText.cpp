// The program's 8-bit text widened for the screen, UTF-8 and ANSI bytes each as meant.
#include "platform/win32/ScreenText.h"

#include <windows.h>

#include "platform/TextEncoding.h"

namespace sw::platform::win32 {

std::wstring ScreenText(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = Utf8SequenceLength(text, at);
    UINT codePage = CP_UTF8;
    if (length == 0) {
      codePage = CP_ACP;
      const auto byte = static_cast<BYTE>(text[at]);
      length = IsDBCSLeadByte(byte) != FALSE && at + 1 < text.size() ? 2 : 1;
    }
    wchar_t units[2] = {};
    const int count =
        ::MultiByteToWideChar(codePage, 0, text.data() + at, static_cast<int>(length), units, 2);
    wide.append(units, count > 0 ? static_cast<std::size_t>(count) : 0);
    at += length;
  }
  return wide;
}

}  // namespace sw::platform::win32
