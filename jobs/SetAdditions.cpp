// The additions of an import to its backup set taken away again, in an order that never leaves
// a directory backup file without its record.
#include "jobs/SetAdditions.h"

#include <memory>

#include "jobs/SetRecord.h"
#include "platform/PathRules.h"

namespace sw::jobs {

SetAdditions::~SetAdditions() {
  if (!keep_) {
    Undo();
  }
}

void SetAdditions::Undo() noexcept {
  const platform::PathRules& rules = platform::PathRules::Host();
  try {
    for (const std::string& copy : copies_) {
      disk_.Delete(rules.Join(plan_.backupFolder, copy));
    }
    if (!copies_.empty()) {
      disk_.SyncFolder(plan_.backupFolder);
    }
    if (dirBackup_) {
      if (disk_.Delete(plan_.dirBackupFile)) {
        return;  // it stays, and so must the record
      }
      disk_.SyncFolder(rules.HoldingFolder(plan_.dirBackupFile));
    }
    if (record_) {
      if (plan_.record) {
        const std::unique_ptr<platform::StagedFile> staged =
            StageSetRecord(plan_.backupFolder, *plan_.record, disk_);
        platform::DiskFile* const files[] = {staged.get()};
        disk_.SyncFiles(files);
        staged->CommitReplacing();
        disk_.SyncFolder(plan_.backupFolder);
      } else {
        disk_.Delete(SetRecordFileOf(plan_.backupFolder));
      }
    }
    if (folder_) {
      disk_.RemoveFolder(plan_.backupFolder);
    }
  } catch (...) {
    // What is left holds no original byte that the archive does not hold as well.
  }
}

}  // namespace sw::jobs
