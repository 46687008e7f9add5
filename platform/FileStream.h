#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace sw::platform {

enum class OpenMode {
  ReadExisting,     // open an existing file, read only
  WriteExisting,    // open an existing file, write only, not truncated
  CreateReadWrite,  // create the file, or empty it if it exists; read and write
};

// A regular file held exclusively for as long as the stream lives: while one stream holds a
// file, every other open of it fails, in this process and in any other process of ours.
// Positions and lengths are 64-bit; the stream reads and writes at its own position.
class FileStream {
 public:
  FileStream(std::filesystem::path path, OpenMode mode);
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  FileStream(FileStream&& other) noexcept;
  FileStream& operator=(FileStream&&) = delete;

  const std::filesystem::path& Path() const noexcept { return path_; }
  std::uint64_t Size() const;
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
  std::filesystem::path path_;
  int fd_ = -1;
  std::uint64_t sizeAtOpen_ = 0;
  std::uint64_t position_ = 0;
};

// Copies exactly count bytes from from's position to to's position through one buffer of at
// most CopyBlockSize bytes. Each block is read whole before it is written, so a source that
// ends early leaves the whole blocks written and then fails with a read error.
inline constexpr std::size_t CopyBlockSize = 61440;
void CopyBytes(FileStream& from, FileStream& to, std::uint64_t count);

}  // namespace sw::platform
