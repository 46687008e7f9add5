// The disk interface every disk operation of the program goes through, and the host's disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/DiskError.h"

namespace sw::platform {

enum class OpenMode {
  ReadExisting,     // open an existing file, read only
  WriteExisting,    // open an existing file to write (and read back), not truncated
  CreateReadWrite,  // create the file, or empty it if it exists; read and write
  // Open an existing file for reading and hold it as a write does: while it is held, no other
  // program may open it (where the system can tell, see DiskFile::ConfirmHeld).
  HoldExisting,
};

// What a folder entry or a path is, without following a link.
enum class EntryKind { File, Folder, Link, Other };

// One entry of a folder listing ("." and ".." are never listed).
struct FolderEntry {
  std::string name;
  EntryKind kind = EntryKind::Other;
  bool hidden = false;  // POSIX: the name starts with "."; Windows: the hidden attribute
  bool system = false;  // Windows: the system attribute; POSIX: never
};

// Which file a name leads to: device and inode, or volume serial and file index.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a path names, as far as the jobs ask.
struct EntryStatus {
  EntryKind kind = EntryKind::Other;
  std::uint64_t length = 0;  // of a file; 0 otherwise
  FileIdentity identity;
  std::uint64_t links = 1;    // the names the file has (hard links); 1 for anything else
  std::int64_t modified = 0;  // its last change, in seconds since 1970 (UTC)
};

// A file held open exclusively: while it is open, every other open of it fails, in this
// process and in any other of ours (and, for writing, also while another program has it
// open). Reads and writes take 64-bit offsets. Every failure raises a FileError naming Path().
class DiskFile {
 public:
  virtual ~DiskFile() = default;
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  const std::filesystem::path& Path() const noexcept { return path_; }

  // Reads up to count bytes at offset; fewer only at the end of the file.
  virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) = 0;
  virtual void WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) = 0;
  virtual std::uint64_t Length() = 0;
  virtual void Truncate(std::uint64_t length) = 0;
  // The file's data (and its length) are on the disk when this returns.
  virtual void SyncData() = 0;
  virtual FileIdentity Identity() = 0;
  // Raises a FileError (DiskError::InUse) when another program has opened the file since it
  // was opened for writing or holding; where the system cannot tell (a lock without a lease),
  // it passes.
  virtual void ConfirmHeld() = 0;

 protected:
  explicit DiskFile(std::filesystem::path path) : path_(std::move(path)) {}

 private:
  std::filesystem::path path_;
};

// A new file that has no name a listing shows until Commit() gives it its final one. Until
// then it is open for reading and writing; destroyed uncommitted, it leaves nothing a listing
// would show (at worst, after a crash, a hidden name that RemoveStaleStaged removes).
class StagedFile : public DiskFile {
 public:
  // Gives the file its final name (Path()); never replaces a file of that name, which fails
  // with DiskError::Exists. The file stays open.
  virtual void Commit() = 0;
  // Gives the file its final name, replacing a file of that name in one step.
  virtual void CommitReplacing() = 0;

 protected:
  using DiskFile::DiskFile;
};

// Held for as long as it lives: a second hold of the same path fails with DiskError::InUse,
// also from another process of ours. The path exists while it is held; it is a hidden file of
// ours and goes when the hold ends.
class DiskLock {
 public:
  virtual ~DiskLock() = default;
  DiskLock() = default;
  DiskLock(const DiskLock&) = delete;
  DiskLock& operator=(const DiskLock&) = delete;
};

// Every disk operation of the program goes through a Disk: the host's own, or one a test or
// the benchmark stacks on it and hands to the jobs. Operations whose failure some callers
// ignore return a SystemError (none on success); the others raise a FileError. No operation
// leaves its reason in errno.
class Disk {
 public:
  virtual ~Disk() = default;
  Disk() = default;
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  // Links are followed. Only a regular file is opened; a folder, device or pipe fails.
  // CreateReadWrite holds the file before it empties it.
  virtual std::unique_ptr<DiskFile> Open(const std::filesystem::path& path, OpenMode mode) = 0;
  // A new file in finalPath's folder, on that folder's own file system.
  virtual std::unique_ptr<StagedFile> Stage(const std::filesystem::path& finalPath) = 0;
  // Removes what a staged file of an ended process left in folder (a crash before Commit).
  virtual void RemoveStaleStaged(const std::filesystem::path& folder) = 0;
  virtual std::unique_ptr<DiskLock> Lock(const std::filesystem::path& path) = 0;

  // One barrier: the data of every file given is on the disk when this returns.
  virtual void SyncFiles(std::span<DiskFile* const> files) = 0;
  // The folder's entries (names created, renamed or deleted in it) are on the disk.
  virtual void SyncFolder(const std::filesystem::path& folder) = 0;

  virtual SystemError RenameNoReplace(const std::filesystem::path& from,
                                      const std::filesystem::path& to) = 0;
  virtual SystemError RenameOver(const std::filesystem::path& from,
                                 const std::filesystem::path& to) = 0;
  // A file or a link (never what it points at).
  virtual SystemError Delete(const std::filesystem::path& path) = 0;
  virtual SystemError CreateFolder(const std::filesystem::path& path) = 0;
  // Only an empty folder.
  virtual SystemError RemoveFolder(const std::filesystem::path& path) = 0;
  // Every entry of folder, in no particular order.
  virtual SystemError List(const std::filesystem::path& folder,
                           std::vector<FolderEntry>& entries) = 0;
  virtual SystemError Status(const std::filesystem::path& path, bool followLinks,
                             EntryStatus& status) = 0;
};

// The system's own disk.
Disk& HostDisk();

}  // namespace sw::platform
