// The hold of a backup set, and the removal of what crashed runs left beside it.
#include "jobs/SetHold.h"

#include "jobs/BackupSet.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/PathRules.h"

namespace sw::jobs {

SetHold::SetHold(const std::string& dirBackupFile, platform::Disk& disk) {
  try {
    lock_ = disk.Lock(SetLockOfDirBackup(dirBackupFile));
  } catch (const platform::FileError& error) {
    // The lock file is ours alone; the user knows the set by its directory backup file.
    throw platform::FileError(platform::FileOp::Open, dirBackupFile, error.Error());
  }
}

void RemoveLeftovers(const std::string& dirBackupFile, const std::string& backupFolder,
                     platform::Disk& disk) {
  disk.RemoveStaleStaged(platform::PathRules::Host().HoldingFolder(dirBackupFile));
  disk.RemoveStaleStaged(backupFolder);
}

}  // namespace sw::jobs
