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

// Writes the selected file at index into its entry and counts it.
void Replace(const ImportInputs& inputs, std::size_t index, RunRecord& record) {
  const std::string& name = inputs.selectedNames[index];
  if (archive::ReplaceEntry(inputs.archivePath, SourcePath(inputs, index), name)) {
    record.CountReplaced();
  } else {
    record.CountFailed(name);
  }
}

}  // namespace

std::string SourcePath(const ImportInputs& inputs, std::size_t index) {
  if (index < inputs.sourcePaths.size()) {
    return inputs.sourcePaths[index];
  }
  return platform::PathRules::Host().Join(inputs.listFolder, inputs.selectedNames.at(index));
}

void RunImport(const ImportInputs& inputs, RunRecord& record, ProgressSink& progress) {
  record.Start();
  progress.SetMaximum(static_cast<int>(inputs.selectedNames.size()));
  if (inputs.selectedNames.empty()) {
    return;
  }
  // A damaged directory ends the run before anything is created or written.
  archive::CheckDirectory(inputs.archivePath);

  if (!inputs.backup) {
    for (std::size_t i = 0; i < inputs.selectedNames.size(); ++i) {
      Replace(inputs, i, record);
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

  for (std::size_t i = 0; i < inputs.selectedNames.size(); ++i) {
    const std::string& name = inputs.selectedNames[i];
    const NamePlan& named = *plan.Find(name);
    if (named.refusal != Refusal::None) {
      record.CountRefused(name, RefusalReason(named));
    } else {
      Replace(inputs, i, record);
    }
    progress.SetPosition(record.ReplacedCount + record.ErrorCount);
  }
}

}  // namespace sw::jobs
