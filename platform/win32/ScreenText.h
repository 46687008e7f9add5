// The program's 8-bit text as a window or a console shows it on Windows.
#pragma once

#include <string>
#include <string_view>

namespace sw::platform::win32 {

// The program's 8-bit text as a window or a console shows it, through the wide-character
// calls. The program's own texts are UTF-8 and the names and paths in them 8-bit text of the
// ANSI code page, often in one message ("Datei "C:\Jürgen\gta3.img" konnte nicht geöffnet
// werden"): each well-formed UTF-8 sequence is read as UTF-8, every other byte in the ANSI
// code page (a lead byte of a double-byte code page with the byte after it).
std::wstring ScreenText(std::string_view text);

}  // namespace sw::platform::win32
