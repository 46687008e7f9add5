// Data written back to the disk without a journal commit, and whole file systems synced.
#include "tests/reliability/WriteBack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// A descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const noexcept { return fd_; }

 private:
  int fd_;
};

using Identity = std::pair<dev_t, ino_t>;

[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Unlike fsync, sync_file_range writes the pages out and commits nothing.
void WriteBackPages(int fd, const std::string& name) {
  if (::sync_file_range(
          fd, 0, 0,
          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
    Fail("sync_file_range " + name);
  }
}

// Writes back the files of the file system `device` that this process has open.
std::set<Identity> WriteBackHeldFiles(dev_t device) {
  std::set<Identity> held;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_dev == device) {
      WriteBackPages(fd, entry.path().string());
      held.insert({status.st_dev, status.st_ino});
    }
  }
  return held;
}

}  // namespace

void SyncFileSystem(const fs::path& path) {
  const Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0 || ::syncfs(folder.Get()) != 0) {
    Fail("syncfs " + path.string());
  }
}

void WriteBackDataOnly(const fs::path& folder) {
  struct stat top {};
  if (::stat(folder.c_str(), &top) != 0) {
    Fail("stat " + folder.string());
  }
  const std::set<Identity> held = WriteBackHeldFiles(top.st_dev);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        held.contains({status.st_dev, status.st_ino})) {
      continue;
    }
    const Descriptor file(::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.Get() < 0) {
      Fail("open " + entry.path().string());
    }
    WriteBackPages(file.Get(), entry.path().string());
  }
}

}  // namespace sw::test
