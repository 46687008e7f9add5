// A backup set held for a run, so that no two runs work on one set at once.
#pragma once

#include <memory>
#include <string>

#include "platform/Disk.h"

namespace sw::jobs {

// Holds the backup set marked by a directory backup file for as long as it lives, so that an
// import and a restore, also of two processes, never work on one set at once. A set held
// elsewhere raises a platform::FileError naming the directory backup file as in use.
class SetHold {
 public:
  SetHold(const std::string& dirBackupFile, platform::Disk& disk);

 private:
  std::unique_ptr<platform::DiskLock> lock_;
};

// Removes what crashed runs left beside a set's directory backup file and in its backup
// folder: hidden staged files of processes that have ended. They never hold anything of a set.
void RemoveLeftovers(const std::string& dirBackupFile, const std::string& backupFolder,
                     platform::Disk& disk);

}  // namespace sw::jobs
