// The unsynced baselines with plain open, read, write and close.
#include "bench/RawWork.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "archive/DirRecord.h"

namespace sw::bench::raw {
namespace {

// Does the file work of a job with bare system calls: copying slots out and in, hashing, padding
// with zeros, rebuilding a data file and renaming. Most copies open their files as Fd objects, set
// the offset with SeekTo and let Pump move the bytes through one buffer. DataFile instead keeps
// one descriptor open across many copies and writes at explicit offsets. Failed system calls end
// in an exception built here from errno, so this must run before another call can change errno; a
// copy that stops halfway leaves the bytes written so far in place.
[[noreturn]] void Fail(const char* what, const std::string& path) {
  throw std::runtime_error(std::string(what) + " " + path + ": " + std::strerror(errno));
}

// Owns one descriptor and its file position. Copying is deleted because two owners would close the
// same descriptor twice.
class Fd {
 public:
  Fd(const std::string& path, int flags) : path_(path), fd_(::open(path.c_str(), flags, 0666)) {
    // Throwing from the constructor means the destructor does not run, so no invalid descriptor is
    // closed.
    if (fd_ < 0) {
      Fail("open", path);
    }
  }
  ~Fd() { ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  void SeekTo(std::uint64_t offset) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
      Fail("seek", path_);
    }
  }
  std::size_t Read(char* buffer, std::size_t count) {
    const ssize_t n = ::read(fd_, buffer, count);
    if (n < 0) {
      Fail("read", path_);
    }
    return static_cast<std::size_t>(n);
  }
  void Write(const char* buffer, std::size_t count) {
    // A write that takes fewer bytes than asked counts as a failure; the rest is not retried.
    if (::write(fd_, buffer, count) != static_cast<ssize_t>(count)) {
      Fail("write", path_);
    }
  }

 private:
  std::string path_;
  int fd_;
};

// Copies until the end of from, or count bytes when count is given; to may be none (a read).
void Pump(Fd& from, Fd* to, std::uint64_t count, bool whole, platform::Sha256* hash) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(CopyBufferSize);
  while (whole || count > 0) {
    // A bounded copy must not read past count, or it would carry bytes of the next slot along:
    // 100000 bytes are asked for as 61440 and, after a full read, 38560.
    const std::size_t want =
        whole ? CopyBufferSize : std::min<std::uint64_t>(count, CopyBufferSize);
    const std::size_t n = from.Read(buffer.get(), want);
    if (n == 0) {
      // The end of the file is the normal way out of a whole copy, but in a bounded one it means
      // that from holds fewer bytes than promised.
      if (!whole) {
        throw std::runtime_error("short read while copying");
      }
      return;
    }
    if (hash != nullptr) {
      hash->Update(buffer.get(), n);
    }
    if (to != nullptr) {
      to->Write(buffer.get(), n);
    }
    count -= whole ? 0 : n;
  }
}

void WriteZeros(Fd& to, std::uint64_t count) {
  const std::string zeros(static_cast<std::size_t>(std::min<std::uint64_t>(count, CopyBufferSize)),
                          '\0');
  // The step subtracts the same minimum that was written, so count ends at exactly 0 and the
  // unsigned value cannot wrap: 100000 zeros go out as 61440 and 38560.
  for (; count > 0; count -= std::min<std::uint64_t>(count, zeros.size())) {
    to.Write(zeros.data(), static_cast<std::size_t>(std::min<std::uint64_t>(count, zeros.size())));
  }
}

std::uint64_t LengthOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    Fail("stat", path);
  }
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace

void ReadWhole(const std::string& path, std::size_t bufferSize) {
  Fd file(path, O_RDONLY);
  const auto buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
  while (file.Read(buffer.get(), bufferSize) > 0) {
  }
}

void CopyOutToNewFile(const std::string& from, std::uint64_t offset, std::uint64_t count,
                      const std::string& to, platform::Sha256* hash) {
  // The source is opened first, so a missing one fails before the target is created or emptied.
  Fd source(from, O_RDONLY);
  source.SeekTo(offset);
  Fd target(to, O_WRONLY | O_CREAT | O_TRUNC);
  Pump(source, &target, count, false, hash);
}

platform::Sha256Digest HashWhole(const std::string& path) {
  Fd source(path, O_RDONLY);
  platform::Sha256 hash;
  Pump(source, nullptr, 0, true, &hash);
  return hash.Finish();
}

void WriteNewFile(const std::string& path, const std::string& bytes) {
  Fd target(path, O_WRONLY | O_CREAT | O_TRUNC);
  target.Write(bytes.data(), bytes.size());
}

void CopyInAt(const std::string& from, const std::string& to, std::uint64_t offset) {
  Fd source(from, O_RDONLY);
  Fd target(to, O_WRONLY);
  target.SeekTo(offset);
  Pump(source, &target, 0, true, nullptr);
}

void CopyInPadded(const std::string& from, const std::string& to, std::uint64_t offset,
                  std::uint64_t bytes) {
  const std::uint64_t length = LengthOf(from);
  Fd source(from, O_RDONLY);
  Fd target(to, O_WRONLY);
  target.SeekTo(offset);
  Pump(source, &target, length, false, nullptr);
  // A file of 5000 bytes with bytes at 6144 gets 1144 zeros. For a file longer than bytes, the
  // minimum makes the difference 0 instead of wrapping; the file is still written in full.
  WriteZeros(target, bytes - std::min(bytes, length));
}

void CopyWhole(const std::string& from, const std::string& to, platform::Sha256* hash) {
  Fd source(from, O_RDONLY);
  Fd target(to, O_WRONLY | O_CREAT | O_TRUNC);
  Pump(source, &target, 0, true, hash);
}

std::string ReadAll(const std::string& path) {
  std::string bytes(LengthOf(path), '\0');
  Fd source(path, O_RDONLY);
  // One read may return less than asked, so reading goes on until the length taken at the start is
  // filled. An empty file skips the loop.
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t n = source.Read(bytes.data() + done, bytes.size() - done);
    if (n == 0) {
      throw std::runtime_error("short read of " + path);
    }
    done += n;
  }
  return bytes;
}

std::string Rebuild(const std::string& from, const std::string& directory,
                    const std::unordered_map<std::string, std::string>& replacements,
                    const std::string& to) {
  using archive::TDirRecord;
  Fd source(from, O_RDONLY);
  Fd target(to, O_WRONLY | O_CREAT | O_TRUNC);
  std::string rebuilt;
  rebuilt.reserve(directory.size());
  std::uint64_t sector = 0;
  // Bytes at the end that do not make a whole record are left out of the new directory.
  for (std::size_t at = 0; at + TDirRecord::Size <= directory.size(); at += TDirRecord::Size) {
    std::array<unsigned char, TDirRecord::Size> stored{};
    std::memcpy(stored.data(), directory.data() + at, stored.size());
    TDirRecord record = TDirRecord::Decode(stored);
    const auto replacement = replacements.find(std::string(record.NameAsRead()));
    std::uint64_t bytes = record.SlotBytes();
    if (replacement != replacements.end()) {
      const std::uint64_t fileBytes = LengthOf(replacement->second);
      // Rounds up to whole sectors: one byte more than two sectors gives three, and an exact
      // multiple stays as it is.
      bytes = (fileBytes + archive::SectorSize - 1) / archive::SectorSize * archive::SectorSize;
      Fd file(replacement->second, O_RDONLY);
      Pump(file, &target, fileBytes, false, nullptr);
      WriteZeros(target, bytes - fileBytes);
    } else if (bytes > 0) {
      // The old place is needed here, so the record's start may only be overwritten after this
      // seek.
      source.SeekTo(record.ByteStart());
      Pump(source, &target, bytes, false, nullptr);
    }
    // Only the slot changes: the name field stays as it was, bytes past its NUL included.
    record.start = static_cast<std::uint32_t>(sector);
    record.length = static_cast<std::uint32_t>(bytes / archive::SectorSize);
    const auto placed = record.Encode();
    rebuilt.append(reinterpret_cast<const char*>(placed.data()), placed.size());
    // The target is written without seeking, so this sum must match its position. That holds
    // because each slot fills whole sectors: slots of 3 and 2 sectors start at 0 and 3, and the
    // next at 5.
    sector += record.length;
  }
  return rebuilt;
}

// Opens an existing file without creating or truncating it. O_CLOEXEC keeps the descriptor from
// passing to a program started meanwhile.
DataFile::DataFile(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_CLOEXEC)) {
  if (fd_ < 0) {
    Fail("open", path);
  }
}

DataFile::~DataFile() {
  ::close(fd_);
}

void DataFile::CopyIn(const std::string& from, std::uint64_t offset) {
  // With 0 bytes the padding would end at offset, which the copy has already reached, so no zeros
  // are written.
  CopyInPadded(from, offset, 0);
}

void DataFile::CopyInPadded(const std::string& from, std::uint64_t offset, std::uint64_t bytes) {
  Fd source(from, O_RDONLY);
  const auto buffer = std::make_unique_for_overwrite<char[]>(CopyBufferSize);
  // The running position is kept here and given to pwrite, so calls do not depend on a shared file
  // position and may come in any order of offsets.
  std::uint64_t at = offset;
  for (std::size_t n = 0; (n = source.Read(buffer.get(), CopyBufferSize)) > 0; at += n) {
    if (::pwrite(fd_, buffer.get(), n, static_cast<off_t>(at)) != static_cast<ssize_t>(n)) {
      Fail("write", path_);
    }
  }
  const std::string zeros(CopyBufferSize, '\0');
  // Padding goes on from where the copy stopped. If the file was longer than bytes, at is already
  // past the end and nothing is added.
  for (const std::uint64_t end = offset + bytes; at < end;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(end - at, zeros.size()));
    if (::pwrite(fd_, zeros.data(), n, static_cast<off_t>(at)) != static_cast<ssize_t>(n)) {
      Fail("write", path_);
    }
    at += n;
  }
}

void DataFile::Sync() {
  // One call covers the data of all copies made before it through this descriptor, so a run can
  // sync once at its end.
  if (::fdatasync(fd_) != 0) {
    Fail("sync", path_);
  }
}

void Rename(const std::string& from, const std::string& to) {
  // Both names must lie on the same file system, or the call fails.
  if (::rename(from.c_str(), to.c_str()) != 0) {
    Fail("rename", to);
  }
}

void Unlink(const std::string& path) {
  if (::unlink(path.c_str()) != 0) {
    Fail("unlink", path);
  }
}

}  // namespace sw::bench::raw
