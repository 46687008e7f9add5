// The restore run: the set and its archive proven, each copy written back where the set wrote,
// the archive synced, then the set taken away.
#include "jobs/RestoreJob.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "archive/HeldDataFile.h"
#include "archive/HeldDirectory.h"
#include "archive/RecordWalk.h"
#include "jobs/BackupSet.h"
#include "jobs/GrowthRules.h"
#include "jobs/SetHold.h"
#include "jobs/SetProof.h"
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
constexpr RestoreRefusal ChangedSince = {
    ChangedSinceImportKind,
    "wurde seit dem Import verändert (von einem anderen Programm, oder es ist ein anderes "
    "Archiv); die Backup-Kopie bleibt im Backup-Satz"};
constexpr RestoreRefusal Unfinished = {
    "unfinishedImport",
    "ein Import, der diesen Eintrag schrieb, wurde nicht zu Ende geführt, und es ist nicht "
    "erwiesen, dass dies das Archiv des Backup-Satzes ist; die Backup-Kopie bleibt im "
    "Backup-Satz"};
constexpr RestoreRefusal BadName = {
    "notRestorable",
    "dieser Name führt auf diesem System aus dem Backup-Ordner hinaus oder ist kein Dateiname; "
    "die Backup-Kopie wird nicht gelesen"};

// What became of one copy of the set: whether its bytes went into the archive now, and whether
// the copy may go (written back, or found back already in the set's own archive).
struct CopyBack {
  NameOutcome outcome;
  bool written = false;
  bool done = false;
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

// The hash of what a slot holds now; nothing for a slot that reaches past the data file's end.
std::optional<platform::Sha256Digest> SlotHash(platform::FileStream& data,
                                               const archive::MatchedRecord& slot) {
  if (slot.byteStart + slot.slotBytes > data.SizeAtOpen()) {
    return std::nullopt;
  }
  data.Seek(slot.byteStart);
  return platform::HashBytes(data, slot.slotBytes);
}

// What the run knows of the set and its archive before it writes anything.
struct Proof {
  // The archive is the set's own: the set lies beside it, and the archive is as the set began
  // or left it (a grown set: as it left it, or beside it as it began or left it).
  bool setsArchive = false;
  // The data file is the very file the set was begun with, where its record says which: only
  // there does a copy whose slots hold it already go from the set.
  bool sameDataFile = true;
  // The record proves itself, and lists what its imports wrote into each copy's records.
  bool recordProven = false;
  bool overwriteChanged = false;
  // The names whose records the set moved and whose directory the run has put back.
  std::unordered_set<std::string> movedBack;
};

// Whether the very file the record lists is at source: a regular file of its length and hash.
bool IsListedCopy(platform::DiskFile& copy, const platform::EntryStatus& status,
                  const RecordedCopy& listed) {
  platform::FileStream stream(copy);
  return copy.Identity() == status.identity &&
         platform::HashBytes(stream, listed.length) == listed.hash;
}

// What is to become of a copy the set's record lists, judged before anything is written: only
// the very file it lists (its length and hash) goes back, only into the records it lists, only
// while the directory still holds them, and only where those slots hold what the set wrote
// there (or, asked to, over a change made since). Slots that hold the copy's bytes already are
// not written. A copy that is to go back has its slots in toWrite, and the identity of its file.
struct Judged {
  CopyBack back;
  std::vector<archive::MatchedRecord> toWrite{};
  platform::FileIdentity identity{};
};

Judged JudgeListed(const RestoreInputs& inputs, archive::HeldDirectory& directory,
                   const std::string& source, const RecordedCopy& listed, const Proof& proof) {
  const std::string& name = listed.name;
  if (!platform::PathRules::Host().IsPlainFileName(name)) {
    return {Refuse(name, source, BadName)};
  }
  const std::vector<archive::MatchedRecord> now = archive::FindRecords(directory.File(), name);
  if (now.empty()) {
    return {{NoEntry(name, source)}};
  }
  const std::optional<std::vector<archive::MatchedRecord>> targets = ListedRecordsNow(now, listed);
  if (!targets) {
    return {Refuse(name, source, Moved)};
  }
  platform::Disk& disk = *inputs.disk;
  Judged judged;
  bool changed = false;
  {
    platform::FileStream data(disk, inputs.archivePath, platform::OpenMode::ReadExisting);
    for (const archive::MatchedRecord& slot : *targets) {
      const std::optional<platform::Sha256Digest> holds = SlotHash(data, slot);
      if (holds == listed.hash) {
        continue;  // the original is there
      }
      judged.toWrite.push_back(slot);
      changed = changed || !holds || !listed.written || *holds != *listed.written;
    }
  }
  if (judged.toWrite.empty()) {
    // A moved entry is back with the directory; any other held its original already, and its
    // copy goes only from the set's own archive.
    if (proof.movedBack.contains(name)) {
      return {{WrittenBack(name, source), false, true}};
    }
    const bool goes = proof.setsArchive && proof.sameDataFile;
    return {{AlreadyBack(name, source, !goes), false, goes}};
  }
  if (changed && !proof.overwriteChanged) {
    if (!listed.written && !proof.recordProven) {
      // An earlier version's record does not say what its imports wrote: taken as before.
    } else if (!listed.written) {
      // An import or a restore was writing these records when it ended: in the set's own
      // archive a slot may hold part of either; anywhere else it is not known what it holds.
      if (!proof.setsArchive) {
        return {Refuse(name, source, Unfinished)};
      }
    } else {
      return {Refuse(name, source, ChangedSince)};
    }
  }
  platform::EntryStatus status;
  if (!IsThere(source, disk, status)) {
    return {Refuse(name, source, Missing)};
  }
  if (status.kind == EntryKind::File && status.length == listed.length) {
    const std::unique_ptr<platform::DiskFile> copy =
        disk.Open(source, platform::OpenMode::ReadExisting);
    if (IsListedCopy(*copy, status, listed)) {
      judged.back = {WrittenBack(name, source), true, true};
      judged.identity = status.identity;
      return judged;
    }
  }
  return {Refuse(name, source, NotOurs)};
}

// Writes a copy judged to go back into its slots: the file judged, still under its name.
CopyBack WriteListed(const RestoreInputs& inputs, archive::HeldDirectory& directory,
                     archive::HeldDataFile& data, const std::string& source,
                     const RecordedCopy& listed, Judged& judged) {
  const std::unique_ptr<platform::DiskFile> copy =
      inputs.disk->Open(source, platform::OpenMode::ReadExisting);
  if (copy->Identity() != judged.identity || copy->Length() != listed.length) {
    return Refuse(listed.name, source, NotOurs);  // swapped since it was proven
  }
  directory.ConfirmHeld();
  archive::ReplaceRecords(data.File(), judged.toWrite, *copy);
  return std::move(judged.back);
}

// Writes back a file of a set without a record: only a regular file with no other name,
// exactly as long as every non-empty slot of that name. Slots that hold its bytes already are
// not written.
CopyBack WriteBackUnlisted(const RestoreInputs& inputs, archive::HeldDirectory& directory,
                           archive::HeldDataFile& data, const std::string& source,
                           const std::string& name, const Proof& proof) {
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
  std::vector<archive::MatchedRecord> slots;
  std::copy_if(records.begin(), records.end(), std::back_inserter(slots),
               [](const archive::MatchedRecord& r) { return r.slotBytes != 0; });
  if (slots.empty()) {
    return {EmptySlot(name, source)};
  }
  if (std::any_of(slots.begin(), slots.end(),
                  [&](const archive::MatchedRecord& r) { return r.slotBytes != status.length; })) {
    return Refuse(name, source, WrongLength);
  }
  const std::unique_ptr<platform::DiskFile> copy =
      disk.Open(source, platform::OpenMode::ReadExisting);
  // Swapped for a link, or another file, since it was looked at.
  if (copy->Identity() != status.identity || copy->Length() != status.length) {
    return Refuse(name, source, NotAFile);
  }
  platform::FileStream stream(*copy);
  const platform::Sha256Digest bytes = platform::HashBytes(stream, status.length);
  {
    // Read through the run's hold once it writes: a second open of the data file would fail.
    std::unique_ptr<platform::DiskFile> reading;
    platform::DiskFile* held = data.Opened();
    if (held == nullptr) {
      reading = disk.Open(inputs.archivePath, platform::OpenMode::ReadExisting);
      held = reading.get();
    }
    platform::FileStream slotsNow(*held);
    std::erase_if(slots, [&](const archive::MatchedRecord& slot) {
      return SlotHash(slotsNow, slot) == bytes;
    });
  }
  if (slots.empty()) {
    return {AlreadyBack(name, source, !proof.setsArchive), false, proof.setsArchive};
  }
  directory.ConfirmHeld();
  archive::ReplaceRecords(data.File(), slots, *copy);
  return {WrittenBack(name, source), true, true};
}

// Writes the set's record anew: staged, synced, named over the old one, its folder synced.
void WriteRecord(const std::string& backupFolder, const SetRecord& record, platform::Disk& disk) {
  const std::unique_ptr<platform::StagedFile> staged = StageSetRecord(backupFolder, record, disk);
  platform::DiskFile* const files[] = {staged.get()};
  disk.SyncFiles(files);
  staged->CommitReplacing();
  disk.SyncFolder(backupFolder);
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

// Proves the set and its archive before anything is written: the directory backup file is the
// directory the set began with (with a record, by its length and hash; without one, a
// directory beside its backup folder), and a set that grew the archive goes back only into the
// archive it left (or, beside it, one it began or left: a restore or an import of it may have
// been stopped). Anything else raises a platform::FileError naming the file at fault.
Proof ProveSet(const RestoreInputs& inputs, const std::optional<SetRecord>& set,
               bool dirBackupThere, archive::HeldDirectory& directory) {
  platform::Disk& disk = *inputs.disk;
  const bool grown = set && !set->written.empty();
  if (!dirBackupThere && (!set || grown)) {
    // Only a set's record can stand for it without its directory backup file (an earlier
    // version deleted that first), and only for a set whose directory is not to be put back.
    throw platform::FileError(platform::FileOp::Open, inputs.dirBackupPath,
                              platform::DiskError::NotFound);
  }
  BegunDirectory begun;
  if (dirBackupThere) {
    begun = ReadBegunDirectory(inputs.dirBackupPath, disk);
    if (set && (begun.length != set->dirLength || begun.hash != set->dirHash)) {
      throw platform::FileError::Damaged(inputs.dirBackupPath,
                                         "nicht das Verzeichnis, mit dem der Backup-Satz begann");
    }
  } else {
    begun.length = set->dirLength;
    begun.hash = set->dirHash;
  }
  if (!set) {
    platform::EntryStatus folder;
    if (disk.Status(inputs.backupFolder, true, folder) || folder.kind != EntryKind::Folder) {
      throw platform::FileError::NotOfKind(
          inputs.dirBackupPath,
          "keine Backup-Datei eines Backup-Satzes (neben ihr liegt kein "
          "Backup-Ordner \"" +
              inputs.backupFolder + "\")");
    }
  }
  Proof proof;
  proof.recordProven = set && set->version >= CurrentSetRecordVersion;
  proof.overwriteChanged = inputs.overwriteChanged;
  const ArchiveState now = StateOf(inputs, directory);
  const bool beside = SetLiesBeside(inputs.backupFolder, inputs.archivePath, disk);
  if (set && set->dataIdentity) {
    // By its number on its volume: the volume itself may be numbered anew at every mount.
    platform::EntryStatus data;
    proof.sameDataFile = !disk.Status(inputs.archivePath, true, data) &&
                         data.identity.index == set->dataIdentity->index;
  }
  if (grown) {
    if (!set->LeftAs(now) && !(beside && set->Knows(now))) {
      if (!set->KnowsDirectory(now)) {
        throw platform::FileError::ChangedElsewhere(
            directory.Path(),
            "nicht so, wie der Backup-Satz es hinterließ; er schreibt nichts zurück");
      }
      if (!set->Knows(now)) {
        throw platform::FileError::ChangedElsewhere(
            inputs.archivePath,
            "ihre Länge ist keine, die der Backup-Satz hinterließ; er schreibt "
            "nichts zurück");
      }
      throw platform::FileError::NotOfKind(
          inputs.archivePath,
          "nicht das Archiv, das der Backup-Satz zuletzt hinterließ, und er "
          "liegt nicht neben ihm; er schreibt nichts zurück");
    }
    // The data file is cut back to its length when the set began: never below a slot of the
    // directory the set began with.
    if (set->imgLength < begun.slotsEnd) {
      throw platform::FileError::Damaged(
          SetRecordFileOf(inputs.backupFolder),
          "die Länge der Datendatei liegt vor dem Ende der Einträge, mit denen der Satz begann");
    }
    proof.setsArchive = true;
  } else {
    proof.setsArchive = beside && now.dirLength == begun.length && now.dirHash == begun.hash;
  }
  return proof;
}

// The entries whose records the set's imports put past the data file's length when it began:
// those the set moved there, and the new entries it added, which the directory it began with
// does not hold. Both go back, or go, with that directory.
struct AtTheEnd {
  std::vector<std::string> moved;
  std::vector<std::string> added;
};

AtTheEnd EntriesAtTheEnd(archive::HeldDirectory& directory, const SetRecord& set,
                         const std::string& dirBackupPath, platform::Disk& disk) {
  std::unordered_map<std::string, bool> atEnd;  // whether it has sectors there
  archive::WalkRecords(directory.File(), [&](const archive::RecordInPlace& record) {
    const std::string_view name = archive::NameAsMatched(record.NameAsRead());
    if (record.ByteStart() >= set.imgLength && !GuardNumber(name)) {
      atEnd[std::string(name)] = atEnd[std::string(name)] || record.Length() != 0;
    }
  });
  std::unordered_set<std::string> begun;
  if (!atEnd.empty()) {
    const std::unique_ptr<platform::DiskFile> file =
        disk.Open(dirBackupPath, platform::OpenMode::ReadExisting);
    archive::WalkRecords(*file, [&](const archive::RecordInPlace& record) {
      const std::string name(archive::NameAsMatched(record.NameAsRead()));
      if (atEnd.contains(name)) {
        begun.insert(name);
      }
    });
  }
  AtTheEnd found;
  for (const auto& [name, sectors] : atEnd) {
    if (!begun.contains(name)) {
      found.added.push_back(name);
    } else if (sectors) {
      found.moved.push_back(name);
    }
  }
  std::sort(found.moved.begin(), found.moved.end());
  std::sort(found.added.begin(), found.added.end());
  return found;
}

// Puts the directory the set began with back in place of the one it wrote, from the directory
// backup file (staged, synced, then named over it, its folder synced), and holds it. Returns
// the entries it moved back and those it took away.
AtTheEnd PutBackBegunDirectory(const RestoreInputs& inputs, const SetRecord& set,
                               std::optional<archive::HeldDirectory>& directory) {
  platform::Disk& disk = *inputs.disk;
  {
    platform::FileStream held(directory->File());
    if (held.SizeAtOpen() == set.dirLength &&
        platform::HashBytes(held, held.SizeAtOpen()) == set.dirHash) {
      return {};  // back already
    }
  }
  AtTheEnd moved = EntriesAtTheEnd(*directory, set, inputs.dirBackupPath, disk);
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
  const bool dirBackupThere = CheckSetFile(dirBackupPath, disk);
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
  const std::optional<SetRecord> record = ReadSetRecord(inputs.backupFolder, disk);
  if (!record && !dirBackupThere) {
    throw platform::FileError(platform::FileOp::Open, dirBackupPath, platform::DiskError::NotFound);
  }
  if (record) {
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
  // Only a backup set's own file is ever taken for one, before anything else is opened.
  const bool dirBackupThere = CheckSetFile(inputs.dirBackupPath, disk);
  // Held from here to the end of the run; a damaged directory ends the run before anything is
  // written or deleted.
  std::optional<archive::HeldDirectory> directory(std::in_place, inputs.archivePath, disk);
  const SetHold hold(inputs.dirBackupPath, disk);
  // Opened for writing at the first copy written back, and held to the end of the run.
  archive::HeldDataFile data(inputs.archivePath, disk);
  const std::optional<SetRecord> set = ReadSetRecord(inputs.backupFolder, disk);
  Proof proof = ProveSet(inputs, set, dirBackupThere, *directory);
  // A set that grew the archive puts the directory it began with back first: the entries it
  // moved point at their old slots again, where the copies go back.
  const bool grown = set && !set->written.empty();
  if (grown) {
    const AtTheEnd atEnd = PutBackBegunDirectory(inputs, *set, directory);
    std::vector<std::string> withoutCopy;
    for (const std::string& name : atEnd.moved) {
      if (set->Find(name) != nullptr) {
        proof.movedBack.insert(name);
      } else {
        withoutCopy.push_back(name);  // moved by an earlier version, which took no copy
      }
    }
    progress.SetMaximum(
        static_cast<int>(inputs.files.size() + withoutCopy.size() + atEnd.added.size()));
    for (const std::string& name : withoutCopy) {
      record.Count(WrittenBack(name, inputs.dirBackupPath));
    }
    for (const std::string& name : atEnd.added) {
      record.Count(Removed(name, inputs.dirBackupPath));
    }
  }

  std::vector<std::string> written;
  std::vector<std::string> done;  // the copies that may go: they are in the archive
  const auto count = [&](const std::string& name, CopyBack copy) {
    if (copy.written) {
      written.push_back(rules.Join(inputs.backupFolder, name));
    }
    if (copy.done) {
      done.push_back(name);
    }
    record.Count(std::move(copy.outcome));  // a copy that did not go back stays in the set
    progress.SetPosition(record.Handled());
  };
  std::optional<SetRecord> marked = set;
  if (!set) {
    for (const std::string& name : inputs.files) {
      count(name, WriteBackUnlisted(inputs, *directory, data, rules.Join(inputs.backupFolder, name),
                                    name, proof));
    }
  } else {
    // Every copy is judged before any is written; those to go back are first marked in the
    // record as being written, so that a restore stopped half-way, which leaves slots holding
    // part of either, is taken up again by the next one.
    std::vector<Judged> judged;
    judged.reserve(inputs.files.size());
    for (const std::string& name : inputs.files) {
      const RecordedCopy* listed = set->Find(name);
      const std::string source = rules.Join(inputs.backupFolder, name);
      judged.push_back(listed != nullptr ? JudgeListed(inputs, *directory, source, *listed, proof)
                                         : Judged{Refuse(name, source, Unlisted)});
    }
    if (proof.recordProven) {
      bool marking = false;
      for (std::size_t i = 0; i < judged.size(); ++i) {
        if (!judged[i].toWrite.empty() && judged[i].back.written) {
          for (RecordedCopy& copy : marked->copies) {
            if (copy.name == inputs.files[i] && copy.written) {
              copy.written.reset();
              marking = true;
            }
          }
        }
      }
      if (marking) {
        try {
          WriteRecord(inputs.backupFolder, *marked, disk);
        } catch (const platform::FileError& error) {
          // A set that may not be written (a read-only folder) is restored all the same; it
          // stays as it is, and the run says so when it comes to take the copies away.
          const DiskError kind = error.Error().kind;
          if (kind != DiskError::AccessDenied && kind != DiskError::ReadOnly) {
            throw;
          }
          marked = set;
        }
      }
    }
    for (std::size_t i = 0; i < judged.size(); ++i) {
      const std::string& name = inputs.files[i];
      const RecordedCopy* listed = set->Find(name);
      count(name, judged[i].back.written
                      ? WriteListed(inputs, *directory, data, rules.Join(inputs.backupFolder, name),
                                    *listed, judged[i])
                      : std::move(judged[i].back));
    }
  }

  if (!written.empty() || grown) {
    platform::DiskFile& file = data.File();
    // What the set's imports wrote past the data file's length when it began goes; the
    // directory that pointed there is gone already.
    if (grown && file.Length() > set->imgLength) {
      file.Truncate(set->imgLength);
    }
    // No copy goes before the bytes written back are on the disk, nor the set before its cut.
    platform::DiskFile* const files[] = {&file};
    disk.SyncFiles(files);
  }
  if (!done.empty()) {
    std::optional<platform::FileError> stayed;
    for (const std::string& name : done) {
      try {
        DeleteOrSay(rules.Join(inputs.backupFolder, name), disk);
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
    const std::unordered_set<std::string> gone(done.begin(), done.end());
    SetRecord left = *marked;
    std::erase_if(left.copies, [&](const RecordedCopy& copy) { return gone.contains(copy.name); });
    if (!left.copies.empty()) {
      if (left.copies.size() != set->copies.size()) {
        // What went back leaves the record, so that the next restore finds only what is left.
        WriteRecord(inputs.backupFolder, left, disk);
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
