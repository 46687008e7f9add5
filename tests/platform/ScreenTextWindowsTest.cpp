// The program's text on a Windows screen: UTF-8 and ANSI bytes in one message.
#include "platform/win32/ScreenText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace sw::platform::win32 {
namespace {

// The 8-bit text of wide in the ANSI code page, as the disk gives names and paths.
std::string Ansi(const std::wstring& wide) {
  BOOL lost = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                         static_cast<int>(wide.size()), nullptr, 0, nullptr, &lost);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                      bytes.data(), length, nullptr, &lost);
  return lost != FALSE ? std::string() : bytes;
}

// A message of the program's (UTF-8) that names a path from the disk (ANSI code page): both
// show as they are meant, whichever comes first.
TEST(ScreenTextTest, AMessageShowsItsOwnTextAndThePathInItsCodePage) {
  const std::string path = Ansi(L"C:\\Spiele\\J\u00fcrgen\\gro\u00dfe.img");
  if (path.empty() || static_cast<unsigned char>(path[11]) < 0x80) {
    GTEST_SKIP() << "the ANSI code page has no single byte for the path's umlaut";
  }
  struct Case {
    std::string text;
    std::wstring shown;
  };
  const Case cases[] = {
      {"Datei \"" + path +
           "\" konnte nicht ge\xc3\xb6"
           "ffnet werden",
       L"Datei \"C:\\Spiele\\J\u00fcrgen\\gro\u00dfe.img\" konnte nicht ge\u00f6ffnet werden"},
      {path, L"C:\\Spiele\\J\u00fcrgen\\gro\u00dfe.img"},
      {"\xc3\x9c"
       "ber ...",
       L"\u00dcber ..."},
      {"Sektorwerk-Projekt \xe2\x80\x93 " + path,
       L"Sektorwerk-Projekt \u2013 C:\\Spiele\\J\u00fcrgen\\gro\u00dfe.img"},
      {"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenText(c.text), c.shown);
  }
}

}  // namespace
}  // namespace sw::platform::win32
