// The host's disk on Linux and other POSIX systems.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/StagedName.h"
#include "platform/posix/PosixError.h"

namespace sw::platform {
namespace {

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) {
    return EntryKind::File;
  }
  if (S_ISDIR(mode)) {
    return EntryKind::Folder;
  }
  if (S_ISLNK(mode)) {
    return EntryKind::Link;
  }
  return EntryKind::Other;
}

FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// Owns a descriptor.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const noexcept { return fd_; }
  explicit operator bool() const noexcept { return fd_ >= 0; }
  void Reset() noexcept {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

 private:
  int fd_ = -1;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0666) {
  int fd = -1;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Write leases. The kernel grants one only while no other descriptor of the file is open
// anywhere, and breaks it (with this signal) when another program opens the file; the holder
// then stops writing before its next block and lets the other program have the file.
std::atomic<std::uint64_t> leaseBreaks{0};

void OnLeaseBreak(int /*signal*/, siginfo_t* /*info*/, void* /*context*/) {
  leaseBreaks.fetch_add(1, std::memory_order_relaxed);
}

void InstallLeaseBreakHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = OnLeaseBreak;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGIO, &action, nullptr);
  });
}

// The identities of the files this process holds, so that a second open of ours is refused
// before it opens the file: an open by anyone, us included, would break the holder's lease.
class HeldFiles {
 public:
  bool Add(FileIdentity identity) {
    const std::lock_guard lock(mutex_);
    return held_.insert({identity.volume, identity.index}).second;
  }
  void Remove(FileIdentity identity) {
    const std::lock_guard lock(mutex_);
    held_.erase({identity.volume, identity.index});
  }
  bool Holds(FileIdentity identity) const {
    const std::lock_guard lock(mutex_);
    return held_.contains({identity.volume, identity.index});
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> held_;
};

class PosixFile : public DiskFile {
 public:
  // breaksBefore: the lease breaks counted before the lease was taken, so that a break that
  // comes while the file is being opened is not taken for one seen already.
  PosixFile(std::filesystem::path path, Descriptor fd, FileIdentity identity, HeldFiles* held,
            bool leased, std::uint64_t breaksBefore)
      : DiskFile(std::move(path)),
        fd_(std::move(fd)),
        identity_(identity),
        held_(held),
        leased_(leased),
        breaksSeen_(breaksBefore) {}

  ~PosixFile() override {
    ReleaseLease();
    if (held_ != nullptr) {
      held_->Remove(identity_);
    }
  }

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
      const ssize_t n =
          ::pread(fd_.Get(), out + done, count - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        throw FileError(FileOp::Read, Path(), posix::LastPosixError());
      }
      if (n == 0) {
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  void WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) override {
    if (LeaseBroken()) {
      ReleaseLease();
      throw FileError(FileOp::Write, Path(), DiskError::InUse);
    }
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
      const ssize_t n =
          ::pwrite(fd_.Get(), in + done, count - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        throw FileError(FileOp::Write, Path(), posix::LastPosixError());
      }
      done += static_cast<std::size_t>(n);
    }
  }

  std::uint64_t Length() override {
    struct stat st {};
    if (::fstat(fd_.Get(), &st) != 0) {
      throw FileError(FileOp::Read, Path(), posix::LastPosixError());
    }
    return static_cast<std::uint64_t>(st.st_size);
  }

  void Truncate(std::uint64_t length) override {
    if (::ftruncate(fd_.Get(), static_cast<off_t>(length)) != 0) {
      throw FileError(FileOp::Truncate, Path(), posix::LastPosixError());
    }
  }

  void SyncData() override {
    if (::fdatasync(fd_.Get()) != 0) {
      throw FileError(FileOp::Sync, Path(), posix::LastPosixError());
    }
  }

  FileIdentity Identity() override { return identity_; }

  void ConfirmHeld() override {
    if (LeaseBroken()) {
      ReleaseLease();
      throw FileError(FileOp::Lock, Path(), DiskError::InUse);
    }
  }

  int Fd() const noexcept { return fd_.Get(); }

 private:
  bool LeaseBroken() {
    if (!leased_) {
      return false;
    }
    const std::uint64_t breaks = leaseBreaks.load(std::memory_order_relaxed);
    if (breaks == breaksSeen_) {
      return false;
    }
    breaksSeen_ = breaks;
    // The signal says only that some lease of this process is being broken; the kernel says
    // whether it is this one (it then answers with the type the lease is to become).
    return ::fcntl(fd_.Get(), F_GETLEASE) != F_WRLCK;
  }

  void ReleaseLease() noexcept {
    if (leased_) {
      ::fcntl(fd_.Get(), F_SETLEASE, F_UNLCK);
      leased_ = false;
    }
  }

  Descriptor fd_;
  FileIdentity identity_;
  HeldFiles* held_;
  bool leased_;
  std::uint64_t breaksSeen_;
};

// Gives the file at from the name to, never replacing a file there: renameat2 where the file
// system offers it, else a hard link, which never replaces either. A file system that offers
// neither (exFAT or FAT through FUSE) gets a plain rename once no file has that name; the
// jobs call this only for names in a set they hold, so that no run of ours comes in between.
SystemError RenameNeverReplacing(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    return posix::LastPosixError();
  }
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return {};
  }
  // link() says EPERM where the file system has no hard links.
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
    return posix::LastPosixError();
  }
  struct stat there {};
  if (::lstat(to.c_str(), &there) == 0) {
    return {DiskError::Exists, EEXIST};
  }
  if (errno != ENOENT) {
    return posix::LastPosixError();
  }
  return ::rename(from.c_str(), to.c_str()) == 0 ? SystemError{} : posix::LastPosixError();
}

// A staged file: unnamed (O_TMPFILE) where the file system offers it, linked in under its
// final name by Commit; elsewhere a hidden name of ours beside the final one, renamed to it.
class PosixStagedFile : public StagedFile {
 public:
  PosixStagedFile(std::filesystem::path finalPath, Descriptor fd, FileIdentity identity,
                  std::filesystem::path hiddenPath)
      : StagedFile(finalPath),
        file_(std::move(finalPath), std::move(fd), identity, nullptr, false, 0),
        hiddenPath_(std::move(hiddenPath)) {}

  ~PosixStagedFile() override {
    if (!committed_ && !hiddenPath_.empty()) {
      ::unlink(hiddenPath_.c_str());
    }
  }

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    return file_.ReadAt(offset, buffer, count);
  }
  void WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) override {
    file_.WriteAt(offset, buffer, count);
  }
  std::uint64_t Length() override { return file_.Length(); }
  void Truncate(std::uint64_t length) override { file_.Truncate(length); }
  void SyncData() override { file_.SyncData(); }
  FileIdentity Identity() override { return file_.Identity(); }
  void ConfirmHeld() override {}  // no one else can open a file without a name
  int Fd() const noexcept { return file_.Fd(); }

  void CommitReplacing() override {
    if (committed_) {
      return;
    }
    if (hiddenPath_.empty()) {
      // An unnamed file can only be linked to a name that is free: a hidden one of ours first.
      std::filesystem::path hidden;
      int result = -1;
      for (int attempt = 0; result != 0; ++attempt) {
        // Serials of their own, apart from those of the disk's staged names, which this
        // file cannot see; a name taken already is tried with the next one.
        hidden = StagedNameFor(Path(), static_cast<std::uint64_t>(::getpid()),
                               0x5eed0000ULL + static_cast<std::uint64_t>(attempt));
        const std::string procName = "/proc/self/fd/" + std::to_string(file_.Fd());
        result = ::linkat(AT_FDCWD, procName.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW);
        if (result != 0 && (errno != EEXIST || attempt > 64)) {
          throw FileError(FileOp::Create, Path(), posix::LastPosixError());
        }
      }
      hiddenPath_ = hidden;
    }
    if (::rename(hiddenPath_.c_str(), Path().c_str()) != 0) {
      throw FileError(FileOp::Rename, Path(), posix::LastPosixError());
    }
    committed_ = true;
  }

  void Commit() override {
    if (committed_) {
      return;
    }
    int result = 0;
    if (hiddenPath_.empty()) {
      // linkat with AT_EMPTY_PATH needs a privilege; the descriptor's /proc name does not.
      const std::string procName = "/proc/self/fd/" + std::to_string(file_.Fd());
      result = ::linkat(AT_FDCWD, procName.c_str(), AT_FDCWD, Path().c_str(), AT_SYMLINK_FOLLOW);
    } else {
      const SystemError error = RenameNeverReplacing(hiddenPath_, Path());
      if (error) {
        throw FileError(FileOp::Create, Path(), error);
      }
      committed_ = true;
      return;
    }
    if (result != 0) {
      throw FileError(FileOp::Create, Path(), posix::LastPosixError());
    }
    committed_ = true;
  }

 private:
  PosixFile file_;
  std::filesystem::path hiddenPath_;  // empty for an unnamed file
  bool committed_ = false;
};

int FdOf(DiskFile* file) {
  if (const auto* plain = dynamic_cast<const PosixFile*>(file)) {
    return plain->Fd();
  }
  if (const auto* staged = dynamic_cast<const PosixStagedFile*>(file)) {
    return staged->Fd();
  }
  return -1;
}

class PosixLock : public DiskLock {
 public:
  PosixLock(std::filesystem::path path, Descriptor fd)
      : path_(std::move(path)), fd_(std::move(fd)) {}
  // Removed while still held, so that no one takes a name that is about to go.
  ~PosixLock() override { ::unlink(path_.c_str()); }

 private:
  std::filesystem::path path_;
  Descriptor fd_;
};

int OpenFlags(OpenMode mode) {
  // O_NONBLOCK keeps a FIFO at the path from blocking the open, and makes an open that would
  // break another program's lease fail at once. Regular files' reads and writes ignore it.
  constexpr int common = O_CLOEXEC | O_NONBLOCK;
  switch (mode) {
    case OpenMode::ReadExisting:
    case OpenMode::HoldExisting:
      return O_RDONLY | common;
    case OpenMode::WriteExisting:
      return O_RDWR | common;
    case OpenMode::CreateReadWrite:
      return O_RDWR | O_CREAT | common;
  }
  return O_RDONLY | common;
}

class PosixDisk : public Disk {
 public:
  PosixDisk() {
    // Staged copies stay open until their barrier; let a run have as many as the system allows.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
      limit.rlim_cur = limit.rlim_max;
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
  }

  std::unique_ptr<DiskFile> Open(const std::filesystem::path& path, OpenMode mode) override {
    const FileOp op = mode == OpenMode::CreateReadWrite ? FileOp::Create : FileOp::Open;
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && held_.Holds(IdentityOf(before))) {
      throw FileError(op, path, DiskError::InUse);
    }
    Descriptor fd(OpenRetrying(path.c_str(), OpenFlags(mode)));
    if (!fd) {
      throw FileError(op, path, posix::LastPosixError());
    }
    // The lock comes before anything else happens to the file: a file that someone else
    // holds is neither read, written nor emptied.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
      throw FileError(op, path, posix::LastPosixError());
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
      throw FileError(op, path, posix::LastPosixError());
    }
    if (!S_ISREG(st.st_mode)) {
      throw FileError(op, path, S_ISDIR(st.st_mode) ? DiskError::IsFolder : DiskError::NotRegular);
    }
    const FileIdentity identity = IdentityOf(st);
    const std::uint64_t breaksBefore = leaseBreaks.load(std::memory_order_relaxed);
    bool leased = false;
    if (mode != OpenMode::ReadExisting) {
      leased = TakeWriteLease(fd.Get(), op, path);
    }
    if (!held_.Add(identity)) {
      throw FileError(op, path, DiskError::InUse);
    }
    auto file =
        std::make_unique<PosixFile>(path, std::move(fd), identity, &held_, leased, breaksBefore);
    if (mode == OpenMode::CreateReadWrite && st.st_size != 0) {
      file->Truncate(0);
    }
    return file;
  }

  std::unique_ptr<StagedFile> Stage(const std::filesystem::path& finalPath) override {
    std::filesystem::path folder = finalPath.parent_path();
    if (folder.empty()) {
      folder = ".";
    }
    Descriptor fd(OpenRetrying(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    std::filesystem::path hidden;
    if (!fd) {
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS) {
        throw FileError(FileOp::Create, finalPath, posix::LastPosixError());
      }
      for (int attempt = 0; !fd; ++attempt) {
        hidden = StagedNameFor(finalPath, static_cast<std::uint64_t>(::getpid()), serial_++);
        fd = Descriptor(OpenRetrying(hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC));
        if (!fd && (errno != EEXIST || attempt > 64)) {
          throw FileError(FileOp::Create, finalPath, posix::LastPosixError());
        }
      }
    }
    ::flock(fd.Get(), LOCK_EX | LOCK_NB);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
      const SystemError error = posix::LastPosixError();
      if (!hidden.empty()) {
        ::unlink(hidden.c_str());
      }
      throw FileError(FileOp::Create, finalPath, error);
    }
    return std::make_unique<PosixStagedFile>(finalPath, std::move(fd), IdentityOf(st), hidden);
  }

  void RemoveStaleStaged(const std::filesystem::path& folder) override {
    RemoveStaleStagedIn(*this, folder, static_cast<std::uint64_t>(::getpid()), ProcessRunning);
  }

  std::unique_ptr<DiskLock> Lock(const std::filesystem::path& path) override {
    for (;;) {
      Descriptor fd(OpenRetrying(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW));
      if (!fd) {
        throw FileError(FileOp::Lock, path, posix::LastPosixError());
      }
      if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        throw FileError(FileOp::Lock, path, posix::LastPosixError());
      }
      // The holder before us removes the name while it still holds it: the file we locked
      // must still be the one the name leads to.
      struct stat held {};
      struct stat named {};
      if (::fstat(fd.Get(), &held) != 0) {
        throw FileError(FileOp::Lock, path, posix::LastPosixError());
      }
      if (::stat(path.c_str(), &named) == 0 && IdentityOf(named) == IdentityOf(held)) {
        return std::make_unique<PosixLock>(path, std::move(fd));
      }
    }
  }

  void SyncFiles(std::span<DiskFile* const> files) override {
    // Write-back of every file is started first, so that the disk works on all of them at
    // once; each is then waited for.
    for (DiskFile* file : files) {
      if (const int fd = FdOf(file); fd >= 0) {
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      }
    }
    for (DiskFile* file : files) {
      file->SyncData();
    }
  }

  void SyncFolder(const std::filesystem::path& folder) override {
    const Descriptor fd(
        OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
      throw FileError(FileOp::Sync, folder, posix::LastPosixError());
    }
    if (::fsync(fd.Get()) != 0) {
      throw FileError(FileOp::Sync, folder, posix::LastPosixError());
    }
  }

  SystemError RenameNoReplace(const std::filesystem::path& from,
                              const std::filesystem::path& to) override {
    return RenameNeverReplacing(from, to);
  }

  SystemError RenameOver(const std::filesystem::path& from,
                         const std::filesystem::path& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? SystemError{} : posix::LastPosixError();
  }

  SystemError Delete(const std::filesystem::path& path) override {
    return ::unlink(path.c_str()) == 0 ? SystemError{} : posix::LastPosixError();
  }

  SystemError CreateFolder(const std::filesystem::path& path) override {
    return ::mkdir(path.c_str(), 0777) == 0 ? SystemError{} : posix::LastPosixError();
  }

  SystemError RemoveFolder(const std::filesystem::path& path) override {
    return ::rmdir(path.c_str()) == 0 ? SystemError{} : posix::LastPosixError();
  }

  SystemError List(const std::filesystem::path& folder,
                   std::vector<FolderEntry>& entries) override {
    entries.clear();
    const Descriptor dirFd(
        OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd) {
      return posix::LastPosixError();
    }
    // Read straight from the descriptor: a DIR stream would cost three more calls per listing.
    alignas(dirent64) char batch[32768];
    for (;;) {
      const ssize_t n = ::getdents64(dirFd.Get(), batch, sizeof batch);
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        return posix::LastPosixError();
      }
      if (n == 0) {
        return {};
      }
      for (ssize_t at = 0; at < n;) {
        const auto& entry = *reinterpret_cast<const dirent64*>(batch + at);
        at += entry.d_reclen;
        const std::string_view name = entry.d_name;
        if (name == "." || name == "..") {
          continue;
        }
        FolderEntry listed{std::string(name), EntryKind::Other, name.front() == '.', false};
        switch (entry.d_type) {
          case DT_REG:
            listed.kind = EntryKind::File;
            break;
          case DT_DIR:
            listed.kind = EntryKind::Folder;
            break;
          case DT_LNK:
            listed.kind = EntryKind::Link;
            break;
          case DT_UNKNOWN: {
            struct stat st {};
            if (::fstatat(dirFd.Get(), entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
              listed.kind = KindOf(st.st_mode);
            }
            break;
          }
          default:
            break;
        }
        entries.push_back(std::move(listed));
      }
    }
  }

  SystemError Status(const std::filesystem::path& path, bool followLinks,
                     EntryStatus& status) override {
    struct stat st {};
    const int result = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (result != 0) {
      return posix::LastPosixError();
    }
    status.kind = KindOf(st.st_mode);
    status.length = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    status.identity = IdentityOf(st);
    status.links = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_nlink) : 1;
    status.modified = static_cast<std::int64_t>(st.st_mtime);
    return {};
  }

 private:
  bool TakeWriteLease(int fd, FileOp op, const std::filesystem::path& path) {
    InstallLeaseBreakHandler();
    ::fcntl(fd, F_SETSIG, SIGIO);
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
      return true;
    }
    // Another descriptor of the file is open somewhere: someone is using it.
    if (errno == EAGAIN || errno == EBUSY) {
      throw FileError(op, path, DiskError::InUse);
    }
    // Not the file's owner, or a file system without leases (NFS, FUSE): the lock alone.
    return false;
  }

  static bool ProcessRunning(std::uint64_t id) {
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
  }

  HeldFiles held_;
  std::atomic<std::uint64_t> serial_{0};
};

}  // namespace

Disk& HostDisk() {
  static PosixDisk disk;
  return disk;
}

}  // namespace sw::platform
