#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Disk.h"

namespace sw::test {

// Every operation a disk offers, as the test disks count and trace them.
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

// A disk stacked on another: it passes every operation on, after asking Before() whether the
// operation goes ahead. Files it opens are wrapped the same way. The test disks derive from it.
class StackedDisk : public platform::Disk {
 public:
  explicit StackedDisk(platform::Disk& inner) : inner_(inner) {}

  // Called before every operation, on the thread that makes it; an error fails the operation
  // with it, as the system would.
  virtual platform::SystemError Before(DiskOp op, const std::filesystem::path& path) = 0;

  // Told after a file's operation went through, for disks that keep track of what is written.
  virtual void Wrote(platform::DiskFile& /*file*/, std::uint64_t /*offset*/, const void* /*buffer*/,
                     std::size_t /*count*/) {}
  virtual void Truncated(platform::DiskFile& /*file*/, std::uint64_t /*length*/) {}
  virtual void Synced(platform::DiskFile& /*file*/) {}
  virtual void Committed(platform::StagedFile& /*file*/) {}

  std::unique_ptr<platform::DiskFile> Open(const std::filesystem::path& path,
                                           platform::OpenMode mode) override;
  std::unique_ptr<platform::StagedFile> Stage(const std::filesystem::path& finalPath) override;
  void RemoveStaleStaged(const std::filesystem::path& folder) override;
  std::unique_ptr<platform::DiskLock> Lock(const std::filesystem::path& path) override;
  void SyncFiles(std::span<platform::DiskFile* const> files) override;
  void SyncFolder(const std::filesystem::path& folder) override;
  platform::SystemError RenameNoReplace(const std::filesystem::path& from,
                                        const std::filesystem::path& to) override;
  platform::SystemError RenameOver(const std::filesystem::path& from,
                                   const std::filesystem::path& to) override;
  platform::SystemError Delete(const std::filesystem::path& path) override;
  platform::SystemError CreateFolder(const std::filesystem::path& path) override;
  platform::SystemError RemoveFolder(const std::filesystem::path& path) override;
  platform::SystemError List(const std::filesystem::path& folder,
                             std::vector<platform::FolderEntry>& entries) override;
  platform::SystemError Status(const std::filesystem::path& path, bool followLinks,
                               platform::EntryStatus& status) override;

 protected:
  platform::Disk& Inner() { return inner_; }

 private:
  platform::Disk& inner_;
};

}  // namespace sw::test
