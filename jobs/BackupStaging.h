#pragma once

#include <string>
#include <vector>

#include "platform/PathRules.h"

namespace sw::jobs {

// Keeps entries' old bytes in a backup folder so that a backup copy appears there whole or not
// at all, and an existing copy (it holds the older bytes) is never overwritten.
//
// Each entry is first extracted into a hidden staging folder beside the backup folder, private
// to this object, and only then moved to its final name. A crash or an error therefore leaves
// nothing partial in the backup folder, the folder stays removable once emptied, and a file in
// the backup folder that is being imported is never touched before it is read. The staging
// folder is created when first needed and removed with everything in it when the object goes.
class BackupStaging {
 public:
  explicit BackupStaging(std::string backupFolder,
                         const platform::PathRules& rules = platform::PathRules::Host());
  ~BackupStaging();
  BackupStaging(const BackupStaging&) = delete;
  BackupStaging& operator=(const BackupStaging&) = delete;

  // Copies the whole slot of every record named entryName into the backup folder, under the
  // record's target name, unless a file of that name is there already. False when no record of
  // that name has a non-empty slot. Raises platform::FileError as archive::ExtractEntry does;
  // an error about a copy names its path in the backup folder, and a copy that cannot be put
  // there (no backup folder) raises a create error naming it.
  bool KeepEntry(const std::string& archivePath, const std::string& entryName);

 private:
  void EnsureStagingFolder();
  void RefuseWithoutStaging(const std::string& archivePath, const std::string& entryName) const;
  // Moves the named files from the staging folder into the backup folder.
  void MoveStagedCopies(std::vector<std::string> names);

  std::string backupFolder_;
  const platform::PathRules& rules_;
  std::string stagingFolder_;  // empty until it has been created
  int stagingError_ = 0;       // why creating it failed, while it is empty
};

}  // namespace sw::jobs
