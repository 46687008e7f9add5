// The durable baselines: plain calls with barriers where the durable jobs have theirs.
#include "bench/DurableRawWork.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "bench/RawWork.h"

namespace sw::bench::raw {
namespace {

// Writes file contents into nameless files, flushes them, and only then gives them names, so that
// a power cut leaves no name on half-written data. The caller keeps that order: fill each
// UnnamedFile, pass them to SyncAll, link them, then call SyncFolder to make the names themselves
// durable.
[[noreturn]] void Fail(const char* what, const std::string& path) {
  throw std::runtime_error(std::string(what) + " " + path + ": " + std::strerror(errno));
}

}  // namespace

UnnamedFile::UnnamedFile(const std::string& folder)
    : fd_(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666)) {
  if (fd_ < 0) {
    Fail("open unnamed in", folder);
  }
}

UnnamedFile::~UnnamedFile() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

// Leaves -1 behind, so the moved-from object's destructor closes nothing.
UnnamedFile::UnnamedFile(UnnamedFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

void UnnamedFile::CopyFrom(const std::string& from, std::uint64_t offset, std::uint64_t count,
                           platform::Sha256* hash) {
  const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) {
    Fail("open", from);
  }
  const auto buffer = std::make_unique_for_overwrite<char[]>(CopyBufferSize);
  std::uint64_t done = 0;
  while (done < count) {
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(count - done, CopyBufferSize));
    // The source position is offset + done, the target position just done: with offset 8192, byte
    // 8192 of the source lands at byte 0.
    const ssize_t n = ::pread(source, buffer.get(), want, static_cast<off_t>(offset + done));
    if (n <= 0 ||
        ::pwrite(fd_, buffer.get(), static_cast<std::size_t>(n), static_cast<off_t>(done)) != n) {
      ::close(source);
      Fail("copy", from);
    }
    if (hash != nullptr) {
      hash->Update(buffer.get(), static_cast<std::size_t>(n));
    }
    done += static_cast<std::uint64_t>(n);
  }
  ::close(source);
}

void UnnamedFile::Write(const std::string& bytes) {
  if (::pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    Fail("write", "an unnamed file");
  }
}

void UnnamedFile::LinkAs(const std::string& path) const {
  const std::string procName = "/proc/self/fd/" + std::to_string(fd_);
  // AT_SYMLINK_FOLLOW makes linkat link the open file behind the /proc entry rather than the
  // symlink itself. An existing path makes it fail.
  if (::linkat(AT_FDCWD, procName.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    Fail("link", path);
  }
}

// The first loop only starts write-back, so the files' data is written out together; durability
// comes from the fdatasync calls in the second.
void SyncAll(const std::vector<const UnnamedFile*>& files) {
  for (const UnnamedFile* file : files) {
    ::sync_file_range(file->Fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  for (const UnnamedFile* file : files) {
    if (::fdatasync(file->Fd()) != 0) {
      Fail("sync", "an unnamed file");
    }
  }
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    Fail("sync folder", folder);
  }
  ::close(fd);
}

void SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0 || ::fdatasync(fd) != 0) {
    Fail("sync", path);
  }
  ::close(fd);
}

// linkat can't replace an existing name but rename can, atomically, so path shows either the old
// file or the new one.
void LinkOver(const UnnamedFile& file, const std::string& path) {
  const std::string temporary = path + ".new";
  file.LinkAs(temporary);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    Fail("rename", path);
  }
}

}  // namespace sw::bench::raw
