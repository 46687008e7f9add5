// The restore job: its inputs, taken from a backup set, and the run that writes it back.
#pragma once

#include <string>
#include <vector>

#include "jobs/Progress.h"
#include "jobs/RunRecord.h"
#include "platform/Disk.h"

namespace sw::jobs {

// The inputs of one restore, taken when the run starts.
struct RestoreInputs {
  std::string dirBackupPath;                     // P, the directory backup file that marks the set
  std::string archivePath;                       // A, the data file to write the set into
  std::string backupFolder;                      // derived from P
  std::vector<std::string> files;                // the backup folder's entries at the start, sorted
  platform::Disk* disk = &platform::HostDisk();  // the disk the run works on
  // Copies are written back also over slots that were changed since the set's imports wrote
  // them (by another program, or an import without backup): asked for by the user only.
  bool overwriteChanged = false;
};

// Derives the backup folder from dirBackupPath and lists what a restore takes from it as it
// is now: every entry that is neither a folder nor hidden nor a system entry (files, and also
// links and odd entries, which the run counts as failed), sorted by name without regard to
// case. A missing folder has none; one that cannot be read raises a platform::FileError.
RestoreInputs TakeRestoreInputs(const std::string& dirBackupPath, const std::string& archivePath,
                                platform::Disk& disk = platform::HostDisk());

// Writes every listed backup copy back into the entries of its name: only a regular file (not
// followed through a link) exactly as long as every non-empty slot of that name; anything else
// counts as failed and stays. Once the archive's new bytes are on the disk, the copies written
// back are deleted; the directory backup file goes only when nothing the restore would take
// is left in the folder, and then the folder is removed when empty. Errors as for RunImport.
void RunRestore(const RestoreInputs& inputs, RunRecord& record, ProgressSink& progress);

}  // namespace sw::jobs
