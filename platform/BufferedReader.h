#pragma once

#include <cstddef>
#include <memory>

#include "platform/FileStream.h"

namespace sw::platform {

// Sequential reads from a stream's current position through a buffer of a fixed, bounded size.
class BufferedReader {
 public:
  static constexpr std::size_t DefaultBufferSize = 32768;

  explicit BufferedReader(FileStream& stream, std::size_t bufferSize = DefaultBufferSize);

  // Reads exactly count bytes or fails with a read error at the end of the file.
  void ReadExact(void* buffer, std::size_t count);

 private:
  FileStream& stream_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace sw::platform
