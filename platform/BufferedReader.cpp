#include "platform/BufferedReader.h"

#include <algorithm>
#include <cstring>

#include "platform/FileError.h"

namespace sw::platform {

BufferedReader::BufferedReader(FileStream& stream, std::size_t bufferSize)
    : stream_(stream),
      capacity_(std::max<std::size_t>(bufferSize, 1)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

void BufferedReader::ReadExact(void* buffer, std::size_t count) {
  auto* out = static_cast<char*>(buffer);
  while (count > 0) {
    if (begin_ == end_) {
      begin_ = 0;
      end_ = stream_.ReadSome(buffer_.get(), capacity_);
      if (end_ == 0) {
        throw FileError(FileOp::Read, stream_.Path(), "unerwartetes Dateiende");
      }
    }
    const std::size_t n = std::min(count, end_ - begin_);
    std::memcpy(out, buffer_.get() + begin_, n);
    begin_ += n;
    out += n;
    count -= n;
  }
}

}  // namespace sw::platform
