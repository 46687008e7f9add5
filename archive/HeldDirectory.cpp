// The directory file held open for a run and read anew by each of its passes.
#include "archive/HeldDirectory.h"

#include "archive/DirRecord.h"
#include "archive/DirectoryScan.h"
#include "platform/FileError.h"

namespace sw::archive {

HeldDirectory::HeldDirectory(std::string_view dataPath, platform::Disk& disk)
    : disk_(disk), file_(disk.Open(DirFilePath(dataPath), platform::OpenMode::HoldExisting)) {
  CheckDirectory(*file_);
}

void HeldDirectory::ConfirmHeld() {
  file_->ConfirmHeld();
  platform::EntryStatus named;
  if (disk_.Status(file_->Path(), true, named) || named.identity != file_->Identity()) {
    throw platform::FileError(platform::FileOp::Lock, file_->Path(), platform::DiskError::InUse);
  }
}

}  // namespace sw::archive
