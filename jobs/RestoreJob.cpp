#include "jobs/RestoreJob.h"

#include <algorithm>
#include <memory>

#include "archive/DirectoryScan.h"
#include "archive/EntryOperations.h"
#include "jobs/BackupSet.h"
#include "jobs/SetHold.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"

namespace sw::jobs {
namespace {

using platform::DiskError;
using platform::EntryKind;

// What a restore takes from the folder: names that are neither folders nor hidden nor system
// entries, sorted; none for a missing folder.
std::vector<std::string> SetEntries(const std::string& backupFolder, platform::SystemError& error) {
  std::vector<platform::FolderEntry> entries;
  std::vector<std::string> names;
  error = platform::TheDisk().List(backupFolder, entries);
  if (error == DiskError::NotFound) {
    error = {};
  }
  for (const platform::FolderEntry& entry : entries) {
    if (entry.kind != EntryKind::Folder && !entry.hidden && !entry.system) {
      names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end(), platform::NameLessIgnoringCase);
  return names;
}

constexpr const char* NotAFileReason =
    "ist keine gewöhnliche Datei (etwa eine Verknüpfung) und wird nicht zurückgeschrieben";
constexpr const char* WrongLengthReason =
    "ihre Länge passt nicht zum Platz des Eintrags im Archiv; sie wird nicht zurückgeschrieben";

// Writes one backup copy back; false (counted by the caller) when it is no copy to write back.
// reason is set when a backup-set rule refused it.
bool WriteBack(const RestoreInputs& inputs, const std::string& source, const std::string& name,
               std::string& reason) {
  platform::Disk& disk = platform::TheDisk();
  platform::EntryStatus status;
  if (disk.Status(source, false, status)) {
    return false;  // gone since the run started
  }
  if (status.kind != EntryKind::File) {
    reason = NotAFileReason;
    return false;
  }
  const std::vector<archive::MatchedRecord> records =
      archive::FindRecords(inputs.archivePath, name);
  const bool anySlot =
      std::any_of(records.begin(), records.end(),
                  [](const archive::MatchedRecord& r) { return r.slotBytes != 0; });
  if (!anySlot) {
    return false;
  }
  if (std::any_of(records.begin(), records.end(), [&](const archive::MatchedRecord& r) {
        return r.slotBytes != 0 && r.slotBytes != status.length;
      })) {
    reason = WrongLengthReason;
    return false;
  }
  const std::unique_ptr<platform::DiskFile> copy =
      disk.Open(source, platform::OpenMode::ReadExisting);
  // Swapped for a link, or another file, since it was looked at.
  if (copy->Identity() != status.identity || copy->Length() != status.length) {
    reason = NotAFileReason;
    return false;
  }
  return archive::ReplaceRecords(inputs.archivePath, records, *copy);
}

}  // namespace

RestoreInputs TakeRestoreInputs(const std::string& dirBackupPath, const std::string& archivePath) {
  RestoreInputs inputs;
  inputs.dirBackupPath = dirBackupPath;
  inputs.archivePath = archivePath;
  inputs.backupFolder = BackupFolderOfDirBackup(dirBackupPath, platform::PathRules::Host());
  // A folder that cannot be read must not pass for an empty set: the run would delete the
  // directory backup file and report success while the copies stay unreachable.
  platform::SystemError error;
  inputs.files = SetEntries(inputs.backupFolder, error);
  if (error) {
    throw platform::FileError(platform::FileOp::List, inputs.backupFolder, error);
  }
  return inputs;
}

void RunRestore(const RestoreInputs& inputs, RunRecord& record, ProgressSink& progress) {
  const platform::PathRules& rules = platform::PathRules::Host();
  platform::Disk& disk = platform::TheDisk();
  progress.SetMaximum(static_cast<int>(inputs.files.size()));
  record.Start();
  // A damaged directory ends the run before anything is written or deleted.
  archive::CheckDirectory(inputs.archivePath);
  const SetHold hold(inputs.dirBackupPath);

  std::vector<std::string> written;
  for (const std::string& name : inputs.files) {
    const std::string source = rules.Join(inputs.backupFolder, name);
    std::string reason;
    if (WriteBack(inputs, source, name, reason)) {
      written.push_back(source);
      record.CountReplaced();
    } else if (!reason.empty()) {
      record.CountRefused(name, reason);
    } else {
      record.CountFailed(name);  // the file stays in the set
    }
    progress.SetPosition(record.ReplacedCount + record.ErrorCount);
  }

  // No copy goes before the bytes written back are on the disk.
  if (!written.empty()) {
    const std::unique_ptr<platform::DiskFile> data =
        disk.Open(inputs.archivePath, platform::OpenMode::WriteExisting);
    platform::DiskFile* const files[] = {data.get()};
    disk.SyncFiles(files);
    for (const std::string& source : written) {
      disk.Delete(source);
    }
    disk.SyncFolder(inputs.backupFolder);
  }

  // The directory backup file is what lets the user pick the set again: it goes only when
  // nothing is left that a restore would take, and only after the deletions are on the disk.
  RemoveLeftovers(inputs.dirBackupPath, inputs.backupFolder);
  platform::SystemError error;
  if (!SetEntries(inputs.backupFolder, error).empty() || error) {
    return;
  }
  if (!disk.Delete(inputs.dirBackupPath)) {
    const std::string folder = rules.FolderPart(inputs.dirBackupPath);
    disk.SyncFolder(folder.empty() ? std::string(".") : folder);
  }
  disk.RemoveFolder(inputs.backupFolder);
}

}  // namespace sw::jobs
