#pragma once

#include <string>
#include <vector>

#include "jobs/Progress.h"
#include "jobs/RunRecord.h"

namespace sw::jobs {

// The inputs of one restore, taken when the run starts.
struct RestoreInputs {
  std::string dirBackupPath;       // P, the directory backup file that marks the set
  std::string archivePath;         // A, the data file to write the set into
  std::string backupFolder;        // derived from P
  std::vector<std::string> files;  // the backup folder's files at the start, sorted
};

// Derives the backup folder from dirBackupPath and lists its files (neither hidden nor
// system files, no folders, sorted by name without regard to case) as they are now. A missing
// folder has no files; one that cannot be read raises a platform::FileError.
RestoreInputs TakeRestoreInputs(const std::string& dirBackupPath, const std::string& archivePath);

// Deletes P, writes every listed file back into the entry of its name, deletes each file that
// was written back and removes the folder when it is empty. Errors as for RunImport.
void RunRestore(const RestoreInputs& inputs, RunRecord& record, ProgressSink& progress);

}  // namespace sw::jobs
