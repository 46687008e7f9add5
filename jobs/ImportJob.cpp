// The import run: the plan, the backup copies, then each selected file written into its slot.
#include "jobs/ImportJob.h"

#include <memory>

#include "archive/EntryOperations.h"
#include "archive/HeldDirectory.h"
#include "jobs/BackupCopies.h"
#include "jobs/BackupSet.h"
#include "jobs/ImportPlan.h"
#include "jobs/SetHold.h"
#include "platform/Disk.h"
#include "platform/PathRules.h"

namespace sw::jobs {
namespace {

// Writes the selected file at index into its entry and counts it. With planned records (backup
// on), only when the directory still holds exactly those: their bytes are the ones the set
// keeps.
void Replace(const ImportInputs& inputs, std::size_t index, archive::HeldDirectory& directory,
             const NamePlan* planned, RunRecord& record) {
  const std::string& name = inputs.selectedNames[index];
  const std::vector<archive::MatchedRecord> records = archive::FindRecords(directory.File(), name);
  if (planned != nullptr && !SameRecords(records, planned->records)) {
    record.CountRefused(name, RefusalReason(*planned, Refusal::RecordsChanged));
    return;
  }
  if (!records.empty()) {
    directory.ConfirmHeld();
  }
  if (archive::ReplaceRecords(inputs.archivePath, records, SourcePath(inputs, index),
                              *inputs.disk)) {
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
  // Held from here to the end of the run; a damaged directory ends the run before anything is
  // created or written.
  archive::HeldDirectory directory(inputs.archivePath, *inputs.disk);

  if (!inputs.backup) {
    for (std::size_t i = 0; i < inputs.selectedNames.size(); ++i) {
      Replace(inputs, i, directory, nullptr, record);
      progress.SetPosition(record.ReplacedCount + record.ErrorCount);
    }
    return;
  }

  const std::string dirBackupFile = DirBackupFileOfArchive(inputs.archivePath);
  const SetHold hold(dirBackupFile, *inputs.disk);
  RemoveLeftovers(dirBackupFile, BackupFolderOfArchive(inputs.archivePath), *inputs.disk);

  // Every copy of the run is taken, and on the disk, before the first slot is written.
  ImportPlan plan = PlanImport(inputs, directory.File());
  TakeBackupCopies(inputs, directory.File(), plan);

  for (std::size_t i = 0; i < inputs.selectedNames.size(); ++i) {
    const std::string& name = inputs.selectedNames[i];
    const NamePlan& named = *plan.Find(name);
    if (named.refusal != Refusal::None) {
      record.CountRefused(name, RefusalReason(named));
    } else {
      Replace(inputs, i, directory, &named, record);
    }
    progress.SetPosition(record.ReplacedCount + record.ErrorCount);
  }
}

bool NamesBackupFolder(const ImportInputs& inputs) {
  platform::EntryStatus status;
  return inputs.backup &&
         (inputs.selectedNames.empty() ||
          (!inputs.disk->Status(BackupFolderOfArchive(inputs.archivePath), true, status) &&
           status.kind == platform::EntryKind::Folder));
}

}  // namespace sw::jobs
