#include "jobs/RestoreJob.h"

#include "archive/EntryOperations.h"
#include "jobs/BackupSet.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"

namespace sw::jobs {

RestoreInputs TakeRestoreInputs(const std::string& dirBackupPath, const std::string& archivePath) {
  RestoreInputs inputs;
  inputs.dirBackupPath = dirBackupPath;
  inputs.archivePath = archivePath;
  inputs.backupFolder = BackupFolderOfDirBackup(dirBackupPath, platform::PathRules::Host());
  // A folder that cannot be read must not pass for an empty set: the run would delete the
  // directory backup file and report success while the copies stay unreachable.
  inputs.files = platform::ReadFolderFiles(inputs.backupFolder);
  return inputs;
}

void RunRestore(const RestoreInputs& inputs, RunRecord& record, ProgressSink& progress) {
  const platform::PathRules& rules = platform::PathRules::Host();
  // The directory backup file only marks the set; from here on the set has none.
  platform::DeleteFile(inputs.dirBackupPath);
  progress.SetMaximum(static_cast<int>(inputs.files.size()));
  record.Start();
  for (const std::string& name : inputs.files) {
    const std::string source = rules.Join(inputs.backupFolder, name);
    if (archive::ReplaceEntry(inputs.archivePath, source, name)) {
      platform::DeleteFile(source);
      record.CountReplaced();
    } else {
      record.CountFailed(name);  // the file stays in the set
    }
    progress.SetPosition(record.ReplacedCount + record.ErrorCount);
  }
  // Succeeds only when every file went back.
  platform::RemoveEmptyFolder(inputs.backupFolder);
}

}  // namespace sw::jobs
