#include "jobs/ImportJob.h"

#include <memory>

#include "archive/DirectoryScan.h"
#include "archive/EntryOperations.h"
#include "jobs/BackupCopies.h"
#include "jobs/BackupSet.h"
#include "jobs/ImportPlan.h"
#include "jobs/SetHold.h"
#include "platform/Disk.h"
#include "platform/PathRules.h"

namespace sw::jobs {
namespace {

// Writes one selected file into its entry and counts it.
void Replace(const ImportInputs& inputs, const std::string& name, RunRecord& record) {
  const std::string source = platform::PathRules::Host().Join(inputs.listFolder, name);
  if (archive::ReplaceEntry(inputs.archivePath, source, name)) {
    record.CountReplaced();
  } else {
    record.CountFailed(name);
  }
}

}  // namespace

void RunImport(const ImportInputs& inputs, RunRecord& record, ProgressSink& progress) {
  record.Start();
  progress.SetMaximum(static_cast<int>(inputs.selectedNames.size()));
  if (inputs.selectedNames.empty()) {
    return;
  }
  // A damaged directory ends the run before anything is created or written.
  archive::CheckDirectory(inputs.archivePath);

  if (!inputs.backup) {
    for (const std::string& name : inputs.selectedNames) {
      Replace(inputs, name, record);
      progress.SetPosition(record.ReplacedCount + record.ErrorCount);
    }
    return;
  }

  const std::string dirBackupFile = DirBackupFileOfArchive(inputs.archivePath);
  const SetHold hold(dirBackupFile);
  RemoveLeftovers(dirBackupFile, BackupFolderOfArchive(inputs.archivePath));

  // Every copy of the run is taken, and on the disk, before the first slot is written.
  ImportPlan plan = PlanImport(inputs);
  TakeBackupCopies(inputs, plan);

  for (const std::string& name : inputs.selectedNames) {
    const NamePlan& named = *plan.Find(name);
    if (named.refusal != Refusal::None) {
      record.CountRefused(name, RefusalReason(named));
    } else {
      Replace(inputs, name, record);
    }
    progress.SetPosition(record.ReplacedCount + record.ErrorCount);
  }
}

}  // namespace sw::jobs
