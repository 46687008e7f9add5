// A disk stacked on another, the base of the disks that watch or change what runs do to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "platform/Disk.h"

namespace sw::platform {

// Every operation a disk offers, as a stacked disk is asked about it.
enum class DiskOp {
  Open,
  Create,
  Stage,
  Commit,
  Read,
  Write,
  Truncate,
  SyncFile,
  SyncFolder,
  Rename,
  Delete,
  CreateFolder,
  RemoveFolder,
  List,
  Status,
  Lock,
  RemoveStale
};
const char* DiskOpName(DiskOp op);

// It passes every operation on to the disk below, after asking Before() whether the operation
// goes ahead; files it opens are wrapped the same way. A derived disk overrides what it
// watches or changes: the tests' fault and crash disks, the benchmark's disk without syncs.
class StackedDisk : public Disk {
 public:
  explicit StackedDisk(Disk& inner) : inner_(inner) {}

  // Called before every operation, on the thread that makes it; an error fails the operation
  // with it, as the system would. Every operation goes ahead unless a derived disk says no.
  virtual SystemError Before(DiskOp /*op*/, const std::filesystem::path& /*path*/) { return {}; }

  // Told after a file's operation went through, for disks that keep track of what is written.
  virtual void Wrote(DiskFile& /*file*/, std::uint64_t /*offset*/, const void* /*buffer*/,
                     std::size_t /*count*/) {}
  virtual void Truncated(DiskFile& /*file*/, std::uint64_t /*length*/) {}
  virtual void Synced(DiskFile& /*file*/) {}
  virtual void Committed(StagedFile& /*file*/) {}

  std::unique_ptr<DiskFile> Open(const std::filesystem::path& path, OpenMode mode) override;
  std::unique_ptr<StagedFile> Stage(const std::filesystem::path& finalPath) override;
  void RemoveStaleStaged(const std::filesystem::path& folder) override;
  std::unique_ptr<DiskLock> Lock(const std::filesystem::path& path) override;
  void SyncFiles(std::span<DiskFile* const> files) override;
  void SyncFolder(const std::filesystem::path& folder) override;
  SystemError RenameNoReplace(const std::filesystem::path& from,
                              const std::filesystem::path& to) override;
  SystemError RenameOver(const std::filesystem::path& from,
                         const std::filesystem::path& to) override;
  SystemError Delete(const std::filesystem::path& path) override;
  SystemError CreateFolder(const std::filesystem::path& path) override;
  SystemError RemoveFolder(const std::filesystem::path& path) override;
  SystemError List(const std::filesystem::path& folder, std::vector<FolderEntry>& entries) override;
  SystemError Status(const std::filesystem::path& path, bool followLinks,
                     EntryStatus& status) override;

 protected:
  Disk& Inner() { return inner_; }

 private:
  Disk& inner_;
};

}  // namespace sw::platform
