// The restore run: each copy written back, the archive synced, then the set taken away.
#include "jobs/RestoreJob.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "archive/HeldDirectory.h"
#include "archive/RecordWalk.h"
#include "jobs/BackupSet.h"
#include "jobs/GrowthRules.h"
#include "jobs/SetHold.h"
#include "jobs/SetRecord.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"
#include "platform/Sha256.h"

namespace sw::jobs {
namespace {

using platform::DiskError;
using platform::EntryKind;

// What a restore takes from the folder of a set without a record: names that are neither
// folders nor hidden nor system entries, sorted; none for a missing folder.
std::vector<std::string> SetEntries(const std::string& backupFolder, platform::Disk& disk,
                                    platform::SystemError& error) {
  std::vector<platform::FolderEntry> entries;
  std::vector<std::string> names;
  error = disk.List(backupFolder, entries);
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

// The refusals of a restore, each with its kind for scripts and its German reason.
struct RestoreRefusal {
  const char* kind;
  const char* reason;
};
constexpr RestoreRefusal NotAFile = {
    "notAFile",
    "ist keine gewöhnliche Datei (etwa eine Verknüpfung) und wird nicht zurückgeschrieben"};
constexpr RestoreRefusal MoreNames = {
    "otherNames",
    "hat weitere Namen außerhalb des Backup-Ordners (eine harte Verknüpfung) und wird nicht "
    "zurückgeschrieben"};
constexpr RestoreRefusal WrongLength = {
    "wrongLength",
    "ihre Länge passt nicht zum Platz des Eintrags im Archiv; sie wird nicht zurückgeschrieben"};
constexpr RestoreRefusal Unlisted = {
    "notListed", "ist im Backup-Satz nicht mehr verzeichnet und wird nicht zurückgeschrieben"};
constexpr RestoreRefusal Moved = {
    "entryMoved",
    "der Eintrag steht im Archiv nicht mehr dort, woher die Backup-Kopie stammt; sie wird nicht "
    "zurückgeschrieben"};
constexpr RestoreRefusal Missing = {
    "copyMissing",
    "die Backup-Kopie fehlt im Backup-Ordner, und der Eintrag hält nicht mehr seine alten Bytes"};
constexpr RestoreRefusal Gone = {"copyMissing", "ist nicht mehr im Backup-Ordner"};
constexpr RestoreRefusal NotOurs = {
    "notOurCopy",
    "ist nicht die Backup-Kopie, die der Backup-Satz verzeichnet; sie bleibt, wie sie ist"};

// What became of one copy of the set, and whether its bytes went into the archive now (the copy
// can go then; a copy whose bytes the archive holds already counts as written back, and stays
// where it is, if it is there at all).
struct CopyBack {
  NameOutcome outcome;
  bool written = false;
};

CopyBack Refuse(const std::string& name, const std::string& source, RestoreRefusal refusal) {
  return {Refused(name, source, refusal.kind, refusal.reason)};
}

// Whether anything is at path; only a name that is not there counts as missing, any other
// failure to look raises a platform::FileError.
bool IsThere(const std::string& path, platform::Disk& disk, platform::EntryStatus& status) {
  const platform::SystemError error = disk.Status(path, false, status);
  if (error == DiskError::NotFound) {
    return false;
  }
  if (error) {
    throw platform::FileError(platform::FileOp::Open, path, error);
  }
  return true;
}

// The records now in the directory that a listed copy was taken from; none when any of them
// is gone or has another length.
std::optional<std::vector<archive::MatchedRecord>> ListedRecordsNow(
    const std::vector<archive::MatchedRecord>& now, const RecordedCopy& listed) {
  std::vector<archive::MatchedRecord> targets;
  for (const CopiedRecord& wanted : listed.records) {
    const auto found =
        std::find_if(now.begin(), now.end(), [&](const archive::MatchedRecord& record) {
          return record.byteStart == std::uint64_t{wanted.start} * archive::SectorSize &&
                 record.slotBytes == std::uint64_t{wanted.sectors} * archive::SectorSize;
        });
    if (found == now.end()) {
      return std::nullopt;
    }
    targets.push_back(*found);
  }
  return targets;
}

// Whether every slot given holds the bytes of the listed copy.
bool SlotsHoldCopy(const RestoreInputs& inputs, const std::vector<archive::MatchedRecord>& slots,
                   const RecordedCopy& listed) {
  platform::FileStream data(*inputs.disk, inputs.archivePath, platform::OpenMode::ReadExisting);
  return std::all_of(slots.begin(), slots.end(), [&](const archive::MatchedRecord& slot) {
    if (slot.slotBytes != listed.length || slot.byteStart + slot.slotBytes > data.SizeAtOpen()) {
      return false;
    }
    data.Seek(slot.byteStart);
    return platform::HashBytes(data, slot.slotBytes) == listed.hash;
  });
}

// Writes back a copy the set's record lists: only the very file it lists (its length and hash),
// only into the records it lists, and only while the directory still holds them.
CopyBack WriteBackListed(const RestoreInputs& inputs, archive::HeldDirectory& directory,
                         const std::string& source, const RecordedCopy& listed) {
  const std::string& name = listed.name;
  const std::vector<archive::MatchedRecord> now = archive::FindRecords(directory.File(), name);
  if (now.empty()) {
    return {NoEntry(name, source)};
  }
  const std::optional<std::vector<archive::MatchedRecord>> targets = ListedRecordsNow(now, listed);
  if (!targets) {
    return Refuse(name, source, Moved);
  }
  platform::Disk& disk = *inputs.disk;
  platform::EntryStatus status;
  const bool there = IsThere(source, disk, status);
  if (there && status.kind == EntryKind::File && status.length == listed.length) {
    const std::unique_ptr<platform::DiskFile> copy =
        disk.Open(source, platform::OpenMode::ReadExisting);
    platform::FileStream stream(*copy);
    if (copy->Identity() == status.identity &&
        platform::HashBytes(stream, listed.length) == listed.hash) {
      directory.ConfirmHeld();
      archive::ReplaceRecords(inputs.archivePath, *targets, *copy, disk);
      return {WrittenBack(name, source), true};
    }
  }
  if (SlotsHoldCopy(inputs, *targets, listed)) {
    return {WrittenBack(name, source)};
  }
  return Refuse(name, source, there ? NotOurs : Missing);
}

// Writes back a file of a set without a record: only a regular file with no other name,
// exactly as long as every non-empty slot of that name.
CopyBack WriteBackUnlisted(const RestoreInputs& inputs, archive::HeldDirectory& directory,
                           const std::string& source, const std::string& name) {
  platform::Disk& disk = *inputs.disk;
  platform::EntryStatus status;
  if (!IsThere(source, disk, status)) {
    return Refuse(name, source, Gone);  // since the run started
  }
  if (status.kind != EntryKind::File) {
    return Refuse(name, source, NotAFile);
  }
  if (status.links != 1) {
    return Refuse(name, source, MoreNames);
  }
  const std::vector<archive::MatchedRecord> records = archive::FindRecords(directory.File(), name);
  if (records.empty()) {
    return {NoEntry(name, source)};
  }
  if (std::none_of(records.begin(), records.end(),
                   [](const archive::MatchedRecord& r) { return r.slotBytes != 0; })) {
    return {EmptySlot(name, source)};
  }
  if (std::any_of(records.begin(), records.end(), [&](const archive::MatchedRecord& r) {
        return r.slotBytes != 0 && r.slotBytes != status.length;
      })) {
    return Refuse(name, source, WrongLength);
  }
  const std::unique_ptr<platform::DiskFile> copy =
      disk.Open(source, platform::OpenMode::ReadExisting);
  // Swapped for a link, or another file, since it was looked at.
  if (copy->Identity() != status.identity || copy->Length() != status.length) {
    return Refuse(name, source, NotAFile);
  }
  directory.ConfirmHeld();
  archive::ReplaceRecords(inputs.archivePath, records, *copy, disk);
  return {WrittenBack(name, source), true};
}

// Deletes a file of the set, raising a platform::FileError naming it when it stays.
void DeleteOrSay(const std::string& path, platform::Disk& disk) {
  const platform::SystemError error = disk.Delete(path);
  if (error && error != DiskError::NotFound) {
    throw platform::FileError(platform::FileOp::Delete, path, error);
  }
}

// The archive's state now, as the held directory and the data file show it.
ArchiveState StateOf(const RestoreInputs& inputs, archive::HeldDirectory& directory) {
  platform::FileStream held(directory.File());
  platform::EntryStatus data;
  if (const platform::SystemError error = inputs.disk->Status(inputs.archivePath, true, data)) {
    throw platform::FileError(platform::FileOp::Open, inputs.archivePath, error);
  }
  return {held.SizeAtOpen(), platform::HashBytes(held, held.SizeAtOpen()), data.length};
}

// The entries whose records the set moved past the data file's end when it began and that have
// no copy: they go back with the directory alone.
std::vector<std::string> MovedEntries(archive::HeldDirectory& directory, const SetRecord& set) {
  std::vector<std::string> moved;
  archive::WalkRecords(directory.File(), [&](const archive::RecordInPlace& record) {
    const std::string_view name = archive::NameAsMatched(record.NameAsRead());
    if (record.Length() != 0 && record.ByteStart() >= set.imgLength && !GuardNumber(name) &&
        set.Find(name) == nullptr) {
      moved.emplace_back(name);
    }
  });
  return moved;
}

// Puts the directory the set began with back in place of the one it wrote, from the directory
// backup file (staged, synced, then named over it, its folder synced), and holds it. Refuses,
// writing nothing, an archive that is not as the set began or left it, and a directory backup
// file that is not the directory the set began with. Returns the entries it moved back.
std::vector<std::string> PutBackBegunDirectory(const RestoreInputs& inputs, const SetRecord& set,
                                               std::optional<archive::HeldDirectory>& directory) {
  platform::Disk& disk = *inputs.disk;
  const ArchiveState now = StateOf(inputs, *directory);
  if (!set.Knows(now)) {
    throw platform::FileError::ChangedElsewhere(
        directory->Path(),
        "nicht so, wie der Backup-Satz es hinterließ; er schreibt nichts zurück");
  }
  if (now.dirLength == set.dirLength && now.dirHash == set.dirHash) {
    return {};  // back already
  }
  std::vector<std::string> moved = MovedEntries(*directory, set);
  const std::filesystem::path path = directory->Path();
  {
    platform::FileStream begun(disk, inputs.dirBackupPath, platform::OpenMode::ReadExisting);
    const std::unique_ptr<platform::StagedFile> staged = disk.Stage(path);
    platform::FileStream target(*staged);
    platform::Sha256 hash;
    platform::CopyBytes(begun, target, begun.SizeAtOpen(), &hash);
    if (begun.SizeAtOpen() != set.dirLength || hash.Finish() != set.dirHash) {
      throw platform::FileError::Damaged(begun.Path(),
                                         "nicht das Verzeichnis, mit dem der Backup-Satz begann");
    }
    platform::DiskFile* const files[] = {staged.get()};
    disk.SyncFiles(files);
    directory.reset();  // the hold would keep the new name out on Windows
    staged->CommitReplacing();
  }
  // Held again once the staged file is closed: an open handle of its own keeps the hold out.
  disk.SyncFolder(platform::PathRules::Host().HoldingFolder(path.string()));
  directory.emplace(inputs.archivePath, disk);
  return moved;
}

}  // namespace

RestoreInputs TakeRestoreInputs(const std::string& dirBackupPath, const std::string& archivePath,
                                platform::Disk& disk) {
  RestoreInputs inputs;
  inputs.disk = &disk;
  inputs.dirBackupPath = dirBackupPath;
  inputs.archivePath = archivePath;
  inputs.backupFolder = BackupFolderOfDirBackup(dirBackupPath, platform::PathRules::Host());
  // A folder that cannot be read must not pass for an empty set: the run would delete the
  // directory backup file and report success while the copies stay unreachable.
  platform::SystemError error;
  inputs.files = SetEntries(inputs.backupFolder, disk, error);
  if (error) {
    throw platform::FileError(platform::FileOp::List, inputs.backupFolder, error);
  }
  if (const std::optional<SetRecord> record = ReadSetRecord(inputs.backupFolder, disk)) {
    // A set with a record is what it lists, and nothing else in its folder.
    inputs.files.clear();
    for (const RecordedCopy& copy : record->copies) {
      inputs.files.push_back(copy.name);
    }
    std::sort(inputs.files.begin(), inputs.files.end(), platform::NameLessIgnoringCase);
  }
  return inputs;
}

void RunRestore(const RestoreInputs& inputs, RunRecord& record, ProgressSink& progress) {
  const platform::PathRules& rules = platform::PathRules::Host();
  platform::Disk& disk = *inputs.disk;
  progress.SetMaximum(static_cast<int>(inputs.files.size()));
  record.Start();
  // Held from here to the end of the run; a damaged directory ends the run before anything is
  // written or deleted.
  std::optional<archive::HeldDirectory> directory(std::in_place, inputs.archivePath, disk);
  const SetHold hold(inputs.dirBackupPath, disk);
  const std::optional<SetRecord> set = ReadSetRecord(inputs.backupFolder, disk);
  // A set that grew the archive puts the directory it began with back first: the entries it
  // moved point at their old slots again, where the copies go back.
  const bool grown = set && !set->written.empty();
  if (grown) {
    const std::vector<std::string> moved = PutBackBegunDirectory(inputs, *set, directory);
    progress.SetMaximum(static_cast<int>(inputs.files.size() + moved.size()));
    for (const std::string& name : moved) {
      record.Count(WrittenBack(name, inputs.dirBackupPath));
    }
  }

  std::vector<std::string> written;
  std::unordered_set<std::string> back;
  for (const std::string& name : inputs.files) {
    const std::string source = rules.Join(inputs.backupFolder, name);
    const RecordedCopy* listed = set ? set->Find(name) : nullptr;
    CopyBack copy = !set     ? WriteBackUnlisted(inputs, *directory, source, name)
                    : listed ? WriteBackListed(inputs, *directory, source, *listed)
                             : Refuse(name, source, Unlisted);
    if (copy.written) {
      written.push_back(source);
    }
    if (copy.outcome.Done()) {
      back.insert(name);
    }
    record.Count(std::move(copy.outcome));  // a copy that did not go back stays in the set
    progress.SetPosition(record.ReplacedCount + record.ErrorCount);
  }

  if (!written.empty() || grown) {
    const std::unique_ptr<platform::DiskFile> data =
        disk.Open(inputs.archivePath, platform::OpenMode::WriteExisting);
    // What the set's imports wrote past the data file's length when it began goes; the
    // directory that pointed there is gone already.
    if (grown && data->Length() > set->imgLength) {
      data->Truncate(set->imgLength);
    }
    // No copy goes before the bytes written back are on the disk, nor the set before its cut.
    platform::DiskFile* const files[] = {data.get()};
    disk.SyncFiles(files);
  }
  if (!written.empty()) {
    std::optional<platform::FileError> stayed;
    for (const std::string& source : written) {
      try {
        DeleteOrSay(source, disk);
      } catch (const platform::FileError& error) {
        if (!stayed) {
          stayed.emplace(error);
        }
      }
    }
    disk.SyncFolder(inputs.backupFolder);
    if (stayed) {
      throw *stayed;  // the set is not empty yet: it stays as it is
    }
  }

  // The directory backup file is what lets the user pick the set again: it goes only when the
  // set is empty, and only after the deletions are on the disk. The record goes after it, so
  // that the directory backup file never stands without it (it would pass for a set of an
  // earlier version, whose rules take any file of a slot's length).
  RemoveLeftovers(inputs.dirBackupPath, inputs.backupFolder, disk);
  if (set) {
    SetRecord left = *set;
    std::erase_if(left.copies, [&](const RecordedCopy& copy) { return back.contains(copy.name); });
    if (!left.copies.empty()) {
      if (left.copies.size() != set->copies.size()) {
        // What went back leaves the record, so that the next restore finds only what is left.
        const std::unique_ptr<platform::StagedFile> staged =
            StageSetRecord(inputs.backupFolder, left, disk);
        platform::DiskFile* const files[] = {staged.get()};
        disk.SyncFiles(files);
        staged->CommitReplacing();
        disk.SyncFolder(inputs.backupFolder);
      }
      return;
    }
  } else {
    platform::SystemError error;
    if (!SetEntries(inputs.backupFolder, disk, error).empty() || error) {
      return;
    }
  }
  DeleteOrSay(inputs.dirBackupPath, disk);
  disk.SyncFolder(rules.HoldingFolder(inputs.dirBackupPath));
  if (set) {
    DeleteOrSay(SetRecordFileOf(inputs.backupFolder), disk);
    disk.SyncFolder(inputs.backupFolder);
  }
  disk.RemoveFolder(inputs.backupFolder);
}

}  // namespace sw::jobs
