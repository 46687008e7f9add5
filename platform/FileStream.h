// A file of a disk held exclusively while the stream lives, read and written at its position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/Disk.h"
#include "platform/Sha256.h"

namespace sw::platform {

// A file of a disk held exclusively for as long as the stream lives, read and written at the
// stream's own 64-bit position.
class FileStream {
 public:
  FileStream(Disk& disk, const std::filesystem::path& path, OpenMode mode);
  // A file opened elsewhere (a staged file, say), which the stream does not own.
  explicit FileStream(DiskFile& file);

  const std::filesystem::path& Path() const noexcept { return file_->Path(); }
  DiskFile& File() noexcept { return *file_; }
  std::uint64_t Size() const { return file_->Length(); }
  // The length when the stream was opened (0 after a create), without asking the system again.
  std::uint64_t SizeAtOpen() const noexcept { return sizeAtOpen_; }
  std::uint64_t Position() const noexcept { return position_; }
  // Counted from the start of the file; a position past the end is allowed.
  void Seek(std::uint64_t position) noexcept { position_ = position; }

  // Reads up to count bytes; fewer only at the end of the file.
  std::size_t ReadSome(void* buffer, std::size_t count);
  // Reads exactly count bytes or fails with a read error.
  void ReadExact(void* buffer, std::size_t count);
  void WriteAll(const void* buffer, std::size_t count);

 private:
  std::unique_ptr<DiskFile> owned_;
  DiskFile* file_;
  std::uint64_t sizeAtOpen_ = 0;
  std::uint64_t position_ = 0;
};

// Copies exactly count bytes from from's position to to's position through one buffer of at
// most CopyBlockSize bytes. Each block is read whole before it is written, so a source that
// ends early leaves the whole blocks written and then fails with a read error. With a hash,
// every byte copied is fed to it too.
inline constexpr std::size_t CopyBlockSize = 61440;
void CopyBytes(FileStream& from, FileStream& to, std::uint64_t count, Sha256* hash = nullptr);
// The SHA-256 of count bytes from from's position on, read block by block as above.
Sha256Digest HashBytes(FileStream& from, std::uint64_t count);

}  // namespace sw::platform
