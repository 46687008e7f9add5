#include "jobs/ImportJob.h"

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "jobs/BackupSet.h"
#include "jobs/BackupStaging.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"

namespace sw::jobs {

void RunImport(const ImportInputs& inputs, RunRecord& record, ProgressSink& progress) {
  const platform::PathRules& rules = platform::PathRules::Host();
  const std::string& archivePath = inputs.archivePath;
  const std::string backupFolder = BackupFolderOfArchive(archivePath, rules);
  const std::string dirFile = archive::DirFilePath(archivePath);
  const std::string dirBackupFile = DirBackupFileOfArchive(archivePath);
  // Goes with the run, also when an error ends it, and takes its staged copies along.
  BackupStaging backup(backupFolder, rules);

  // The directory never changes during a run, so one good copy of it serves every file.
  bool dirBackupCopied = false;

  if (inputs.backup && !inputs.selectedNames.empty()) {
    // A crash of an earlier run can have left its half-made copies beside the set; they were
    // never part of it.
    platform::RemoveStaleSiblings(backupFolder);
    platform::RemoveStaleSiblings(dirBackupFile);
  }

  record.Start();
  progress.SetMaximum(static_cast<int>(inputs.selectedNames.size()));
  for (const std::string& name : inputs.selectedNames) {
    if (inputs.backup) {
      // Both failures are ignored: a missing folder shows when the copy is to be put there,
      // and the directory copy is tried again with the next file.
      platform::CreateFolder(backupFolder);
      if (!dirBackupCopied) {
        dirBackupCopied = platform::CopyFileOver(dirFile, dirBackupFile);
      }
      // Taken before, and whatever becomes of, the replacement.
      backup.KeepEntry(archivePath, name);
    }
    if (archive::ReplaceEntry(archivePath, rules.Join(inputs.listFolder, name), name)) {
      record.CountReplaced();
    } else {
      record.CountFailed(name);
    }
    progress.SetPosition(record.ReplacedCount + record.ErrorCount);
  }
}

}  // namespace sw::jobs
