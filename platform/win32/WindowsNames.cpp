// ANSI names converted at the disk's edge, exactly or not at all, and device names told.
#include "platform/win32/WindowsNames.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace sw::platform::win32 {
namespace {

std::optional<std::wstring> ToWide(std::string_view bytes) {
  if (bytes.empty()) {
    return std::wstring();
  }
  const int size = static_cast<int>(bytes.size());
  const int length =
      ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) {
    return std::nullopt;
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(),
                            length) != length) {
    return std::nullopt;
  }
  return wide;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

}  // namespace

std::optional<std::string> PathBytes(const std::filesystem::path& path) {
  std::string bytes;
  bytes.reserve(path.native().size());
  for (const wchar_t c : path.native()) {
    if (c == L'\0' || static_cast<unsigned>(c) > 0xFFU) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(c)));
  }
  return bytes;
}

std::optional<std::string> AnsiName(std::wstring_view wide) {
  if (wide.empty()) {
    return std::string();
  }
  // The UTF-8 code page (which a system may be set to) takes other flags than the 8-bit ones.
  const bool utf8 = ::GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultOut);
  if (length <= 0 || usedDefault != FALSE) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(length), '\0');
  if (::WideCharToMultiByte(CP_ACP, flags, wide.data(), size, bytes.data(), length, nullptr,
                            usedDefaultOut) != length ||
      usedDefault != FALSE) {
    return std::nullopt;
  }
  // A name that converts, but not back to itself, would lead to another file.
  const std::optional<std::wstring> back = ToWide(bytes);
  if (!back || *back != wide) {
    return std::nullopt;
  }
  return bytes;
}

bool IsReservedDeviceName(std::string_view name) {
  // The system takes the part before the first full stop, less trailing blanks, as the device.
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') {
    base.remove_suffix(1);
  }
  const std::string upper = Upper(base);
  static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                             "NUL", "CONIN$", "CONOUT$"};
  if (std::find(kPlain.begin(), kPlain.end(), upper) != kPlain.end()) {
    return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

SystemError WideName(const std::filesystem::path& path, std::wstring& wide) {
  constexpr SystemError invalid{DiskError::InvalidName, 0};
  const std::optional<std::string> bytes = PathBytes(path);
  if (!bytes || bytes->find_first_of("*?") != std::string::npos) {
    return invalid;
  }
  std::optional<std::wstring> converted = ToWide(*bytes);
  if (!converted || AnsiName(*converted) != *bytes) {
    return invalid;
  }
  // Every part of the path, but a drive ("C:") or the long-path prefix.
  std::string_view rest = *bytes;
  if (rest.starts_with("\\\\?\\") || rest.starts_with("\\\\.\\")) {
    return invalid;  // device and raw paths are no files of the program's
  }
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\\/");
    const std::string_view part = rest.substr(0, end);
    const bool drive = part.size() == 2 && part[1] == ':';
    if (!drive && IsReservedDeviceName(part)) {
      return invalid;
    }
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  wide = std::move(*converted);
  return {};
}

}  // namespace sw::platform::win32
