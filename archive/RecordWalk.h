// The fastest pass over a directory: each 32-byte record looked at in place in the reader's
// buffer, without a copy or a call through a function object per record.
#pragma once

#include <cstdint>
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

  std::uint32_t Start() const noexcept { return LittleEndian32(bytes_); }
  std::uint32_t Length() const noexcept { return LittleEndian32(bytes_ + 4); }
  std::uint64_t ByteStart() const noexcept { return std::uint64_t{Start()} * SectorSize; }
  std::uint64_t SlotBytes() const noexcept { return std::uint64_t{Length()} * SectorSize; }
  // The name field up to its first NUL byte, at most all 24 bytes.
  std::string_view NameAsRead() const noexcept {
    return NameFieldAsRead(reinterpret_cast<const char*>(bytes_ + TDirRecord::NameOffset));
  }
  const unsigned char* Bytes() const noexcept { return bytes_; }

 private:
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
