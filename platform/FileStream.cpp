// A stream's reads and writes at its own position, and copies between streams.
#include "platform/FileStream.h"

#include <algorithm>
#include <memory>

#include "platform/FileError.h"

namespace sw::platform {

// Reads and writes a disk's file from a position the stream keeps itself, since the file below
// takes an offset with each call. ReadSome and WriteAll advance that position, and ReadExact
// builds on ReadSome. CopyBytes and HashBytes both run through ForEachBlock, which draws whole
// blocks from the source and hands them on.
FileStream::FileStream(Disk& disk, const std::filesystem::path& path, OpenMode mode)
    : owned_(disk.Open(path, mode)), file_(owned_.get()) {
  sizeAtOpen_ = mode == OpenMode::CreateReadWrite ? 0 : file_->Length();
}

// owned_ stays null here, so the file must outlive the stream.
FileStream::FileStream(DiskFile& file) : file_(&file), sizeAtOpen_(file.Length()) {}

std::size_t FileStream::ReadSome(void* buffer, std::size_t count) {
  const std::size_t n = file_->ReadAt(position_, buffer, count);
  position_ += n;
  return n;
}

void FileStream::ReadExact(void* buffer, std::size_t count) {
  // On a short read the position has already moved past the bytes that were read.
  if (ReadSome(buffer, count) != count) {
    throw FileError(FileOp::Read, Path(), "unerwartetes Dateiende");
  }
}

void FileStream::WriteAll(const void* buffer, std::size_t count) {
  file_->WriteAt(position_, buffer, count);
  position_ += count;
}

namespace {

// Reads count bytes from from block by block, handing each block to take.
template <typename Take>
void ForEachBlock(FileStream& from, std::uint64_t count, const Take& take) {
  if (count == 0) {
    return;
  }
  // For 100000 bytes the buffer takes 61440, and the loop hands on 61440, then 38560.
  const auto blockSize = static_cast<std::size_t>(std::min<std::uint64_t>(count, CopyBlockSize));
  const auto block = std::make_unique_for_overwrite<char[]>(blockSize);
  while (count > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, blockSize));
    from.ReadExact(block.get(), n);
    take(block.get(), n);
    count -= n;
  }
}

}  // namespace

void CopyBytes(FileStream& from, FileStream& to, std::uint64_t count, Sha256* hash) {
  ForEachBlock(from, count, [&](const char* block, std::size_t n) {
    // Hashed before it is written, so a failed write leaves the block in the hash.
    if (hash != nullptr) {
      hash->Update(block, n);
    }
    to.WriteAll(block, n);
  });
}

Sha256Digest HashBytes(FileStream& from, std::uint64_t count) {
  Sha256 hash;
  ForEachBlock(from, count, [&](const char* block, std::size_t n) { hash.Update(block, n); });
  return hash.Finish();
}

}  // namespace sw::platform
