#include "platform/FileStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "platform/FaultPoint.h"
#include "platform/FileError.h"

namespace sw::platform {
namespace {

int OpenFlags(OpenMode mode) {
  // O_NONBLOCK keeps a FIFO at the path from blocking the open. It stays set: only regular
  // files are kept open, and their reads and writes do not heed it.
  constexpr int common = O_CLOEXEC | O_NONBLOCK;
  switch (mode) {
    case OpenMode::ReadExisting:
      return O_RDONLY | common;
    case OpenMode::WriteExisting:
      return O_WRONLY | common;
    case OpenMode::CreateReadWrite:
      return O_RDWR | O_CREAT | common;
  }
  return O_RDONLY | common;
}

// Owns a descriptor until it is released into a stream.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
  int Release() { return std::exchange(fd, -1); }
};

}  // namespace

// The path is taken by value and kept: a caller's string becomes a path once, not twice.
FileStream::FileStream(std::filesystem::path path, OpenMode mode) : path_(std::move(path)) {
  const FileOp op = mode == OpenMode::CreateReadWrite ? FileOp::Create : FileOp::Open;
  if (const int fault = detail::FaultPoint(op, path_)) {
    throw FileError(op, path_, fault);
  }
  Descriptor d;
  do {
    d.fd = ::open(path_.c_str(), OpenFlags(mode), 0666);
  } while (d.fd < 0 && errno == EINTR);
  if (d.fd < 0) {
    throw FileError(op, path_, errno);
  }
  // The lock comes before anything else happens to the file: a file that someone else holds
  // is neither read, written nor emptied.
  if (::flock(d.fd, LOCK_EX | LOCK_NB) != 0) {
    throw FileError(op, path_, errno);
  }
  struct stat st {};
  if (::fstat(d.fd, &st) != 0) {
    throw FileError(op, path_, errno);
  }
  if (!S_ISREG(st.st_mode)) {
    throw FileError(op, path_, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  }
  if (mode == OpenMode::CreateReadWrite && st.st_size != 0) {
    if (const int fault = detail::FaultPoint(FileOp::Truncate, path_)) {
      throw FileError(FileOp::Truncate, path_, fault);
    }
    if (::ftruncate(d.fd, 0) != 0) {
      throw FileError(FileOp::Truncate, path_, errno);
    }
    st.st_size = 0;
  }
  sizeAtOpen_ = static_cast<std::uint64_t>(st.st_size);
  fd_ = d.Release();
}

FileStream::~FileStream() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

FileStream::FileStream(FileStream&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      sizeAtOpen_(other.sizeAtOpen_),
      position_(other.position_) {}

std::uint64_t FileStream::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    throw FileError(FileOp::Read, path_, errno);
  }
  return static_cast<std::uint64_t>(st.st_size);
}

std::size_t FileStream::ReadSome(void* buffer, std::size_t count) {
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    if (const int fault = detail::FaultPoint(FileOp::Read, path_)) {
      throw FileError(FileOp::Read, path_, fault);
    }
    const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(position_));
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw FileError(FileOp::Read, path_, errno);
    }
    if (n == 0) {
      break;
    }
    done += static_cast<std::size_t>(n);
    position_ += static_cast<std::uint64_t>(n);
  }
  return done;
}

void FileStream::ReadExact(void* buffer, std::size_t count) {
  if (ReadSome(buffer, count) != count) {
    throw FileError(FileOp::Read, path_, "unerwartetes Dateiende");
  }
}

void FileStream::WriteAll(const void* buffer, std::size_t count) {
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    if (const int fault = detail::FaultPoint(FileOp::Write, path_)) {
      throw FileError(FileOp::Write, path_, fault);
    }
    const ssize_t n = ::pwrite(fd_, in + done, count - done, static_cast<off_t>(position_));
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw FileError(FileOp::Write, path_, errno);
    }
    done += static_cast<std::size_t>(n);
    position_ += static_cast<std::uint64_t>(n);
  }
}

void CopyBytes(FileStream& from, FileStream& to, std::uint64_t count) {
  if (count == 0) {
    return;
  }
  const auto blockSize = static_cast<std::size_t>(std::min<std::uint64_t>(count, CopyBlockSize));
  const auto block = std::make_unique_for_overwrite<char[]>(blockSize);
  while (count > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, blockSize));
    from.ReadExact(block.get(), n);
    to.WriteAll(block.get(), n);
    count -= n;
  }
}

}  // namespace sw::platform
