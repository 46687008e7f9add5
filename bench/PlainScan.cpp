// The scans' baseline: the directory read with plain calls and every record decoded.
#include "bench/PlainScan.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace sw::bench::raw {
namespace {

// Walks a directory of 32-byte records and collects those whose trimmed name equals one wanted
// name or is in a wanted set. DecodeRecords does the parsing and hands each name and slot to a
// callback. ReadRecords feeds it from a file, one buffer at a time, while FindAllNamedIn feeds it
// bytes already in memory. The name passed to a callback points into the buffer, so it holds only
// during that call, and the callbacks copy what they keep.
constexpr std::size_t kRecord = 32;
constexpr std::size_t kNameOffset = 8;
constexpr std::size_t kNameSize = 24;

std::uint32_t LittleEndian32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8U | std::uint32_t{p[2]} << 16U |
         std::uint32_t{p[3]} << 24U;
}

// Takes an unsigned char so that bytes from 128 up count as part of the name. NUL needs no test,
// as the name already ends before the first one.
bool Trimmed(unsigned char c) {
  return c >= 1 && c <= 32;
}

// Decodes the whole records of bytes, passing each one's trimmed name and slot to found.
template <typename Found>
std::size_t DecodeRecords(const unsigned char* bytes, std::size_t size, const Found& found) {
  // Only whole records count: of 70 bytes, those at 0 and 32 are decoded and 64 is returned, which
  // tells the caller that 6 bytes are left over.
  std::size_t at = 0;
  for (; at + kRecord <= size; at += kRecord) {
    const unsigned char* record = bytes + at;
    const unsigned char* name = record + kNameOffset;
    const void* nul = std::memchr(name, 0, kNameSize);
    std::size_t end = nul == nullptr ? kNameSize : static_cast<const unsigned char*>(nul) - name;
    std::size_t begin = 0;
    while (begin < end && Trimmed(name[begin])) {
      ++begin;
    }
    while (end > begin && Trimmed(name[end - 1])) {
      --end;
    }
    found(std::string_view(reinterpret_cast<const char*>(name + begin), end - begin),
          FoundRecord{LittleEndian32(record), LittleEndian32(record + 4)});
  }
  return at;
}

// Reads the directory file from start to end through one buffer, decoding every record.
template <typename Found>
void ReadRecords(const std::string& dirPath, std::size_t bufferSize, const Found& found) {
  const int fd = ::open(dirPath.c_str(), O_RDONLY);
  if (fd < 0) {
    throw std::runtime_error("open " + dirPath + ": " + std::strerror(errno));
  }
  const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(bufferSize);
  std::size_t kept = 0;  // the start of a record that the last read cut off
  for (;;) {
    const ssize_t n = ::read(fd, buffer.get() + kept, bufferSize - kept);
    if (n < 0) {
      ::close(fd);
      throw std::runtime_error("read " + dirPath + ": " + std::strerror(errno));
    }
    // A leftover shorter than a record is dropped here without being decoded.
    if (n == 0) {
      break;
    }
    const std::size_t filled = kept + static_cast<std::size_t>(n);
    const std::size_t at = DecodeRecords(buffer.get(), filled, found);
    kept = filled - at;
    // Moves the cut-off record to the front so that the next read completes it: a full 100-byte
    // buffer yields three records, 4 bytes are kept, and the next read asks for 96. The ranges may
    // overlap, hence memmove.
    std::memmove(buffer.get(), buffer.get() + at, kept);
  }
  ::close(fd);
}

}  // namespace

std::vector<FoundRecord> FindNamed(const std::string& dirPath, std::string_view wanted,
                                   std::size_t bufferSize) {
  std::vector<FoundRecord> found;
  ReadRecords(dirPath, bufferSize, [&](std::string_view name, const FoundRecord& record) {
    if (name.size() == wanted.size() && std::memcmp(name.data(), wanted.data(), name.size()) == 0) {
      found.push_back(record);
    }
  });
  return found;
}

FoundByName FindAllNamed(const std::string& dirPath, const std::unordered_set<std::string>& wanted,
                         std::size_t bufferSize) {
  FoundByName found;
  std::string key;
  ReadRecords(dirPath, bufferSize, [&](std::string_view name, const FoundRecord& record) {
    key.assign(name);
    if (wanted.contains(key)) {
      // The entry is made at the first hit, so a wanted name without a record has none, and
      // duplicates line up in directory order.
      found[key].push_back(record);
    }
  });
  return found;
}

FoundByName FindAllNamedIn(std::string_view directory,
                           const std::unordered_set<std::string>& wanted) {
  FoundByName found;
  std::string key;
  DecodeRecords(reinterpret_cast<const unsigned char*>(directory.data()), directory.size(),
                [&](std::string_view name, const FoundRecord& record) {
                  key.assign(name);
                  if (wanted.contains(key)) {
                    found[key].push_back(record);
                  }
                });
  return found;
}

}  // namespace sw::bench::raw
