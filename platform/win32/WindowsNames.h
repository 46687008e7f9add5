// Paths in the ANSI code page and the wide names of the system's calls, made at the disk's edge.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DiskError.h"

namespace sw::platform::win32 {

// Paths in the program are 8-bit text in the system's ANSI code page, compared byte for byte,
// as the platform's 8-bit calls took them; the wide names of the system's calls are made
// here, at the disk's edge, and nowhere else.
//
// A std::filesystem::path made from 8-bit text holds each byte as one wide character (the C
// library's conversion, which the program never changes by setting a locale); PathBytes gives
// those bytes back.

// The path's 8-bit text, or nothing when the path holds a character no byte stands for.
std::optional<std::string> PathBytes(const std::filesystem::path& path);

// The wide form of an 8-bit path for the system's calls. Fails with DiskError::InvalidName
// when a byte has no character in the ANSI code page, when the path does not convert back to
// the same bytes (so that it could name another file), when it holds a wildcard, or when a
// part of it is a reserved device name (NUL, CON, COM1, ... with or without an extension).
SystemError WideName(const std::filesystem::path& path, std::wstring& wide);

// The 8-bit text of a name the system listed, or nothing when it has no exact form in the
// ANSI code page (no best-fit stand-ins: such a name must never name another file).
std::optional<std::string> AnsiName(std::wstring_view wide);

// Whether name (one part of a path) names a device rather than a file, in any folder.
bool IsReservedDeviceName(std::string_view name);

}  // namespace sw::platform::win32
