// The least a look-up of a name in a directory must do, as the baseline of the scans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The least a look-up of a name in a directory must do, as the baseline of the scans: plain
// open/read/close, no locks, no callbacks.
namespace sw::bench::raw {

struct FoundRecord {
  std::uint32_t start = 0;   // sectors
  std::uint32_t length = 0;  // sectors
};

// Reads the directory file from start to end through one buffer of bufferSize bytes, decodes
// every 32-byte record (start, length, and the name up to its first NUL byte, less blanks and
// control characters at both ends), compares its name with wanted and returns the records it
// equals, in directory order.
std::vector<FoundRecord> FindNamed(const std::string& dirPath, std::string_view wanted,
                                   std::size_t bufferSize);

}  // namespace sw::bench::raw
