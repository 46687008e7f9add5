// The fastest pass over a directory: each record looked at in place in the reader's buffer.
#pragma once

// The fastest pass over a directory: each 32-byte record looked at in place in the reader's
// buffer, without a copy or a call through a function object per record.

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "archive/DirRecord.h"
#include "platform/BufferedReader.h"
#include "platform/Disk.h"
#include "platform/FileStream.h"

namespace sw::archive {

// One record of the directory, in place; valid during the visit only.
class RecordInPlace {
 public:
  RecordInPlace(const unsigned char* bytes, std::uint64_t index) noexcept
      : bytes_(bytes), index_(index) {}

  // Its place in the directory, from 0.
  std::uint64_t Index() const noexcept { return index_; }

  std::uint32_t Start() const noexcept { return LittleEndian(bytes_); }
  std::uint32_t Length() const noexcept { return LittleEndian(bytes_ + 4); }
  std::uint64_t ByteStart() const noexcept { return std::uint64_t{Start()} * SectorSize; }
  std::uint64_t SlotBytes() const noexcept { return std::uint64_t{Length()} * SectorSize; }
  // The name field's first byte, which tells most records apart at a glance.
  unsigned char FirstNameByte() const noexcept { return bytes_[TDirRecord::NameOffset]; }
  // The name field up to its first NUL byte, at most all 24 bytes.
  std::string_view NameAsRead() const noexcept {
    const auto* field = reinterpret_cast<const char*>(bytes_ + TDirRecord::NameOffset);
    const void* nul = std::memchr(field, 0, TDirRecord::NameSize);
    return {field, nul == nullptr
                       ? TDirRecord::NameSize
                       : static_cast<std::size_t>(static_cast<const char*>(nul) - field)};
  }
  const unsigned char* Bytes() const noexcept { return bytes_; }

 private:
  static std::uint32_t LittleEndian(const unsigned char* p) noexcept {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8U | std::uint32_t{p[2]} << 16U |
           std::uint32_t{p[3]} << 24U;
  }

  const unsigned char* bytes_;
  std::uint64_t index_;
};

// Hands every record of the directory file, from its start, to visit(RecordInPlace), in
// directory order; streamed, never loaded whole. A trailing partial record ends the pass with a
// read error after all whole records were visited.
template <typename Visit>
void WalkRecords(platform::DiskFile& file, const Visit& visit) {
  platform::FileStream directory(file);
  auto remaining = static_cast<std::int64_t>(directory.SizeAtOpen());
  platform::BufferedReader reader(directory, platform::BufferedReader::DefaultBufferSize,
                                  directory.SizeAtOpen());
  std::uint64_t index = 0;
  while (remaining > 0) {
    const auto left = static_cast<std::uint64_t>(remaining);
    const std::span<const unsigned char> records =
        reader.NextPieces(TDirRecord::Size, (left + TDirRecord::Size - 1) / TDirRecord::Size);
    for (std::size_t at = 0; at < records.size(); at += TDirRecord::Size) {
      visit(RecordInPlace(records.data() + at, index++));
    }
    remaining -= static_cast<std::int64_t>(records.size());
  }
}

}  // namespace sw::archive
