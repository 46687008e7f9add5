/*
 * Hands file, folder and lock calls on to host_ with their arguments unchanged and returns its
 * answer as it stands, so a SystemError or an opened file reaches the caller just as the host made
 * it. The exceptions are the two sync calls, which return at once without touching host_. As they
 * return nothing, a caller cannot tell that no data was forced to storage, so nothing that must
 * survive a power loss may depend on them.
 */
#include "bench/UnsyncedDisk.h"

namespace sw::bench {

using platform::SystemError;
namespace fs = std::filesystem;

std::unique_ptr<platform::DiskFile> UnsyncedDisk::Open(const fs::path& path,
                                                       platform::OpenMode mode) {
  return host_.Open(path, mode);
}

std::unique_ptr<platform::StagedFile> UnsyncedDisk::Stage(const fs::path& finalPath) {
  return host_.Stage(finalPath);
}

void UnsyncedDisk::RemoveStaleStaged(const fs::path& folder) {
  host_.RemoveStaleStaged(folder);
}

std::unique_ptr<platform::DiskLock> UnsyncedDisk::Lock(const fs::path& path) {
  return host_.Lock(path);
}

void UnsyncedDisk::SyncFiles(std::span<platform::DiskFile* const> /*files*/) {}

void UnsyncedDisk::SyncFolder(const fs::path& /*folder*/) {}

SystemError UnsyncedDisk::RenameNoReplace(const fs::path& from, const fs::path& to) {
  return host_.RenameNoReplace(from, to);
}

SystemError UnsyncedDisk::RenameOver(const fs::path& from, const fs::path& to) {
  return host_.RenameOver(from, to);
}

SystemError UnsyncedDisk::Delete(const fs::path& path) {
  return host_.Delete(path);
}

SystemError UnsyncedDisk::CreateFolder(const fs::path& path) {
  return host_.CreateFolder(path);
}

SystemError UnsyncedDisk::RemoveFolder(const fs::path& path) {
  return host_.RemoveFolder(path);
}

SystemError UnsyncedDisk::List(const fs::path& folder,
                               std::vector<platform::FolderEntry>& entries) {
  return host_.List(folder, entries);
}

SystemError UnsyncedDisk::Status(const fs::path& path, bool followLinks,
                                 platform::EntryStatus& status) {
  return host_.Status(path, followLinks, status);
}

}  // namespace sw::bench
