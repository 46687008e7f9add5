#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "platform/Disk.h"

namespace sw::bench {

// The host's disk without its sync barriers: every other operation, and every file it opens,
// is the host's own. The jobs run on it where they stand beside raw work that does not sync
// either, so that both leave their writes to the page cache alike.
class UnsyncedDisk : public platform::Disk {
 public:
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

 private:
  platform::Disk& host_ = platform::HostDisk();
};

}  // namespace sw::bench
