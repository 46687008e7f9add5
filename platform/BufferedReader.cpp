// Reads through one fixed buffer, refilled from the stream's position as it empties.
#include "platform/BufferedReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/FileError.h"

namespace sw::platform {

BufferedReader::BufferedReader(FileStream& stream, std::size_t bufferSize, std::uint64_t limit)
    : stream_(stream),
      capacity_(std::max<std::size_t>(bufferSize, 1)),
      buffer_(std::make_unique_for_overwrite<unsigned char[]>(capacity_)),
      unread_(limit) {}

void BufferedReader::ReadExact(void* buffer, std::size_t count) {
  auto* out = static_cast<unsigned char*>(buffer);
  while (count > 0) {
    if (begin_ == end_) {
      begin_ = 0;
      end_ = 0;
      ReadMore();
    }
    const std::size_t n = std::min(count, end_ - begin_);
    std::memcpy(out, buffer_.get() + begin_, n);
    begin_ += n;
    out += n;
    count -= n;
  }
}

void BufferedReader::Refill(std::size_t count) {
  const std::size_t kept = end_ - begin_;
  if (count > capacity_) {
    // Bounded still: by the largest piece asked for at once.
    auto larger = std::make_unique_for_overwrite<unsigned char[]>(count);
    std::memcpy(larger.get(), buffer_.get() + begin_, kept);
    buffer_ = std::move(larger);
    capacity_ = count;
  } else {
    std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
  }
  begin_ = 0;
  end_ = kept;
  while (end_ < count) {
    ReadMore();
  }
}

void BufferedReader::ReadMore() {
  const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(capacity_ - end_, unread_));
  const std::size_t n = want == 0 ? 0 : stream_.ReadSome(buffer_.get() + end_, want);
  if (n == 0) {
    throw FileError(FileOp::Read, stream_.Path(), "unerwartetes Dateiende");
  }
  end_ += n;
  unread_ -= n;
}

}  // namespace sw::platform
