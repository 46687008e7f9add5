// The least a look-up of a name in a directory must do, as the baseline of the scans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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

// The records of all the wanted names by name, found in one pass as FindNamed finds one: the
// least a run that handles many names must do, where the jobs scan once per look-up.
using FoundByName = std::unordered_map<std::string, std::vector<FoundRecord>>;
FoundByName FindAllNamed(const std::string& dirPath, const std::unordered_set<std::string>& wanted,
                         std::size_t bufferSize);
// The same over a directory file's bytes already read.
FoundByName FindAllNamedIn(std::string_view directory,
                           const std::unordered_set<std::string>& wanted);

}  // namespace sw::bench::raw
