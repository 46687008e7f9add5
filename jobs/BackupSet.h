// Where an archive's backup set lies: its folder, its directory backup file and its hold.
#pragma once

#include <string>

#include "platform/PathRules.h"

namespace sw::jobs {

// The backup set beside a data file A: the folder "<folder of A><sep><base>_img" holding one
// backup copy per replaced entry, and the directory backup file "<A less 4>.dirbak".
std::string BaseName(const std::string& archivePath,
                     const platform::PathRules& rules = platform::PathRules::Host());
std::string BackupFolderOfArchive(const std::string& archivePath,
                                  const platform::PathRules& rules = platform::PathRules::Host());
std::string DirBackupFileOfArchive(const std::string& archivePath);
// The backup folder a directory backup file P marks: "<folder of P><sep><name of P less 7>_img".
std::string BackupFolderOfDirBackup(const std::string& dirBackupPath,
                                    const platform::PathRules& rules = platform::PathRules::Host());

// The hidden file beside a directory backup file that a run holds for as long as it works on
// that set, so that an import and a restore never work on one set at once.
std::string SetLockOfDirBackup(const std::string& dirBackupPath,
                               const platform::PathRules& rules = platform::PathRules::Host());

}  // namespace sw::jobs
