// Sequential reads of a stream through a buffer of a fixed, bounded size.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/FileStream.h"

namespace sw::platform {

// Sequential reads from a stream's current position through a buffer of a fixed, bounded size.
class BufferedReader {
 public:
  static constexpr std::size_t DefaultBufferSize = 65536;

  // The reader takes at most limit bytes from the stream; a caller that knows how much it will
  // read says so, and the reader then never asks the system for the end of the file.
  explicit BufferedReader(FileStream& stream, std::size_t bufferSize = DefaultBufferSize,
                          std::uint64_t limit = UINT64_MAX);

  // Reads exactly count bytes or fails with a read error at the end of the file.
  void ReadExact(void* buffer, std::size_t count);

  // Up to maxCount whole pieces of size bytes each, read in place in the buffer and valid until
  // the next call: as many as the buffer holds, and at least one (the buffer is refilled when
  // it holds none). For records that are looked at one by one without copying each. Fails like
  // ReadExact when not one whole piece is left.
  std::span<const unsigned char> NextPieces(std::size_t size, std::uint64_t maxCount) {
    if (end_ - begin_ < size) {
      Refill(size);
    }
    const auto count = static_cast<std::size_t>(
        std::min<std::uint64_t>((end_ - begin_) / size, std::max<std::uint64_t>(maxCount, 1)));
    const std::span<const unsigned char> pieces(buffer_.get() + begin_, count * size);
    begin_ += count * size;
    return pieces;
  }

 private:
  // Keeps the unread bytes, moved to the buffer's start, and reads on until count are there.
  void Refill(std::size_t count);
  // Reads what fits after the buffer's end_; fails at the end of the file or of the limit.
  void ReadMore();

  FileStream& stream_;
  std::size_t capacity_;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t unread_;  // what the limit still allows
};

}  // namespace sw::platform
