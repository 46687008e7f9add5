// A path as the program's 8-bit text, the bytes it was made from.
#pragma once

#include <filesystem>
#include <string>

namespace sw::platform {

// A path as the program's 8-bit text (in the system's ANSI code page on Windows): the bytes
// it was made from. On Windows path::string() gives UTF-8 instead, which names another file
// as soon as a name holds a character beyond ASCII.
std::string PathText(const std::filesystem::path& path);

}  // namespace sw::platform
