// One 32-byte record of the directory file, and the names a record's name stands for.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace sw::archive {

// The data file is addressed in sectors of this many bytes.
inline constexpr std::uint32_t SectorSize = 2048;

// The sectors that bytes take, the last of them perhaps in part.
inline constexpr std::uint64_t SectorsOf(std::uint64_t bytes) noexcept {
  return (bytes + SectorSize - 1) / SectorSize;
}

// The unsigned 32-bit number stored little-endian at p.
inline std::uint32_t LittleEndian32(const unsigned char* p) noexcept {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8U | std::uint32_t{p[2]} << 16U |
         std::uint32_t{p[3]} << 24U;
}

// One 32-byte record of the directory file, as stored (little-endian on disk).
struct TDirRecord {
  static constexpr std::size_t Size = 32;
  static constexpr std::size_t NameSize = 24;
  static constexpr std::size_t NameOffset = 8;  // after start and length

  std::uint32_t start = 0;   // first sector of the entry
  std::uint32_t length = 0;  // slot length in sectors
  std::array<char, NameSize> name{};

  // A record of these fields; name fills the name field from its start, NUL bytes pad the
  // rest, and a name longer than the field keeps its first 24 bytes.
  static TDirRecord Of(std::uint32_t start, std::uint32_t length, std::string_view name) noexcept;
  static TDirRecord Decode(const std::array<unsigned char, Size>& bytes);
  // The 32 bytes as stored; Decode(Encode()) gives the record back.
  std::array<unsigned char, Size> Encode() const noexcept;

  // 64-bit, so that records anywhere in a data file of any size work.
  std::uint64_t ByteStart() const noexcept { return std::uint64_t{start} * SectorSize; }
  std::uint64_t SlotBytes() const noexcept { return std::uint64_t{length} * SectorSize; }
  // The name field up to its first NUL byte, at most all 24 bytes.
  std::string_view NameAsRead() const noexcept;
};

// A record's name field (its 24 bytes at field) up to its first NUL byte, at most all of it.
inline std::string_view NameFieldAsRead(const char* field) noexcept {
  const void* nul = std::memchr(field, 0, TDirRecord::NameSize);
  return {field, nul == nullptr ? TDirRecord::NameSize
                                : static_cast<std::size_t>(static_cast<const char*>(nul) - field)};
}

// name with all leading and trailing characters of code 1 to 32 removed.
std::string_view NameAsMatched(std::string_view nameAsRead) noexcept;
// name less any trailing blanks and full stops: the name an entry's backup copy is given.
std::string TargetName(std::string_view nameAsRead);
// The directory file beside a data file: the data path less its last four characters, then
// ".dir". The dropped characters are not checked.
std::string DirFilePath(std::string_view dataPath);

}  // namespace sw::archive
