// The backup-set rules applied to each selected name before an import writes anything.
#include "jobs/ImportPlan.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

#include "archive/DirRecord.h"
#include "archive/DirectoryListing.h"
#include "archive/DirectoryScan.h"
#include "archive/RecordWalk.h"
#include "archive/SlotComparison.h"
#include "jobs/BackupSet.h"
#include "jobs/GrowthRules.h"
#include "jobs/SelectedNames.h"
#include "jobs/SetProof.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"

namespace sw::jobs {
namespace {

using archive::MatchedRecord;
using archive::SectorsOf;
using platform::FileStream;
using platform::OpenMode;

// Whether every record of the name with a non-empty slot holds the same bytes.
bool SlotsAgree(const ImportInputs& inputs, const std::vector<MatchedRecord>& records) {
  std::vector<archive::SlotRange> slots;
  for (const MatchedRecord& record : records) {
    if (record.slotBytes != 0) {
      slots.push_back({record.byteStart, record.slotBytes});
    }
  }
  return archive::SlotsHoldSameBytes(inputs.archivePath, slots, *inputs.disk);
}

// A copy that restores the records of this name and no others: its file name (the record's
// target name) must be the name a restore matches by, and a visible plain file name.
bool CopyFindsItsRecords(const std::string& name, const std::vector<MatchedRecord>& records) {
  if (name.front() == '.' || !IsCopyName(name) ||
      !platform::PathRules::Host().IsPlainFileName(name)) {
    return false;
  }
  return std::all_of(records.begin(), records.end(), [&](const MatchedRecord& record) {
    return record.slotBytes == 0 || archive::TargetName(record.nameAsRead) == name;
  });
}

void Refuse(NamePlan& plan, Refusal refusal, std::string other = {}) {
  if (plan.refusal == Refusal::None) {
    plan.refusal = refusal;
    plan.other = std::move(other);
  }
}

// The identities of the files a set's record lists that are there now.
using ListedFiles = std::vector<platform::FileIdentity>;

// For a set that grew the archive: the records of the directory it began with (its directory
// backup file) of each selected name it lists a copy of. That is where the copy goes back.
using BegunRecords = std::unordered_map<std::string, std::vector<CopiedRecord>>;

BegunRecords ReadBegunRecords(const ImportPlan& set, platform::Disk& disk) {
  BegunRecords begun;
  if (!set.record || set.record->written.empty()) {
    return begun;
  }
  for (const NamePlan& plan : set.names) {
    if (set.record->Find(plan.name) != nullptr) {
      begun.emplace(plan.name, std::vector<CopiedRecord>{});
    }
  }
  if (begun.empty()) {
    return begun;
  }
  const std::unique_ptr<platform::DiskFile> file =
      disk.Open(set.dirBackupFile, OpenMode::ReadExisting);
  archive::WalkRecords(*file, [&](const archive::RecordInPlace& record) {
    const auto found = begun.find(std::string(archive::NameAsMatched(record.NameAsRead())));
    if (found != begun.end() && record.Length() != 0) {
      found->second.push_back({record.Start(), record.Length()});
    }
  });
  return begun;
}

// Decides about the file already at the copy's place, if any; source is the selected file's
// status as the plan read it.
void JudgeExistingCopy(const ImportPlan& set, const ListedFiles& listed, const BegunRecords& begun,
                       const platform::EntryStatus& source, platform::Disk& disk, NamePlan& plan) {
  const platform::PathRules& rules = platform::PathRules::Host();
  const std::string copy = rules.Join(set.backupFolder, plan.name);
  if (plan.sourceThere &&
      std::find(listed.begin(), listed.end(), source.identity) != listed.end()) {
    Refuse(plan, Refusal::SourceIsCopy);
    return;
  }
  platform::EntryStatus there;
  if (disk.Status(copy, false, there)) {
    return;  // nothing there (or no folder to hold one): a new copy will be taken
  }
  platform::EntryStatus target;
  if (plan.sourceThere && !disk.Status(copy, true, target) && source.identity == target.identity) {
    Refuse(plan, Refusal::SourceIsCopy);
    return;
  }
  const MatchedRecord* slot = plan.SlotToKeep();
  switch (set.kind) {
    case SetKind::New:
      break;  // nothing there is ours
    case SetKind::Legacy:
      // An earlier version's copy: a plain file of the slot's length, and no other file's name.
      if (there.kind == platform::EntryKind::File && there.length == slot->slotBytes &&
          there.links == 1) {
        plan.keepsOlderCopy = true;
        return;
      }
      break;
    case SetKind::Recorded: {
      const RecordedCopy* ours = set.record->Find(plan.name);
      if (ours == nullptr || there.kind != platform::EntryKind::File ||
          there.length != ours->length) {
        break;
      }
      FileStream existing(disk, copy, OpenMode::ReadExisting);
      if (existing.File().Identity() != there.identity ||
          platform::HashBytes(existing, ours->length) != ours->hash) {
        break;
      }
      const auto begunHere = begun.find(plan.name);
      if (ours->records != plan.CopiedRecords() &&
          (begunHere == begun.end() || ours->records != begunHere->second)) {
        // Neither the records now nor, where the set grew the archive, those it began with.
        Refuse(plan, Refusal::EntryMoved);
        return;
      }
      plan.keepsOlderCopy = true;
      return;
    }
  }
  Refuse(plan, Refusal::ForeignFile);
}

// The name's file, when it would grow the archive: larger than its only slot, or given for a
// name whose first record, the one the game reads, has no room.
std::optional<std::uint64_t> GrowingFile(const NamePlan& plan) {
  if (plan.refusal != Refusal::None || !plan.sourceThere || plan.records.empty() ||
      (plan.unwritable != Refusal::None && plan.unwritable != Refusal::FirstRecordEmpty)) {
    return std::nullopt;
  }
  const MatchedRecord& first = plan.records.front();
  if (first.slotBytes == 0) {
    return plan.sourceBytes != 0 ? std::optional(plan.sourceBytes) : std::nullopt;
  }
  if (std::count_if(plan.records.begin(), plan.records.end(),
                    [](const MatchedRecord& r) { return r.slotBytes != 0; }) != 1 ||
      plan.sourceBytes <= first.slotBytes) {
    return std::nullopt;  // several slots: the file would not restore to one of them
  }
  return plan.sourceBytes;
}

// The records' use of the data file, as growing needs it: the sectors past the set's start
// that records use, the two slots that end last, and the guard names' highest number.
struct DataUse {
  explicit DataUse(std::uint64_t startBytes) : tail(startBytes) {}
  TailSpace tail;
  std::uint64_t lastEnd = 0, lastIndex = 0, secondEnd = 0;  // in sectors
  std::uint64_t highestGuard = 0;
};

DataUse SurveyDataUse(platform::DiskFile& directory, std::uint64_t startBytes) {
  DataUse use(startBytes);
  archive::WalkRecords(directory, [&](const archive::RecordInPlace& record) {
    if (const auto guard = GuardNumber(archive::NameAsMatched(record.NameAsRead()))) {
      use.highestGuard = std::max(use.highestGuard, *guard);
    }
    if (record.Length() == 0) {
      return;
    }
    use.tail.Use(record.Start(), record.Length());
    const std::uint64_t end = std::uint64_t{record.Start()} + record.Length();
    if (end > use.lastEnd) {
      use.secondEnd = use.lastEnd;
      use.lastEnd = end;
      use.lastIndex = record.Index();
    } else {
      use.secondEnd = std::max(use.secondEnd, end);
    }
  });
  return use;
}

// What keeps a name from being a new entry's that the game reads as meant; empty when nothing.
std::string WhyNoNewEntryName(const std::string& name) {
  constexpr std::size_t Longest = archive::TDirRecord::NameSize - 1;  // and its NUL byte
  constexpr std::size_t DotWithin = 20;
  if (name.size() > Longest) {
    return "er ist länger als " + std::to_string(Longest) +
           " Zeichen (mit dem Nullbyte, das ihn im Verzeichnis beendet, " +
           std::to_string(archive::TDirRecord::NameSize) + " Bytes)";
  }
  if (name.find_first_of("/\\:") != std::string::npos) {
    return "er enthält einen Pfadtrenner";
  }
  if (std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
      })) {
    return "er enthält ein Steuerzeichen";
  }
  if (archive::NameAsMatched(name) != name) {
    return "er beginnt oder endet mit einem Leerzeichen, das beim Vergleich der Namen wegfällt";
  }
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos || dot >= DotWithin) {
    return "er hat keinen Punkt unter den ersten " + std::to_string(DotWithin) +
           " Zeichen, an dem das Spiel erkennt, was der Eintrag ist";
  }
  if (GuardNumber(name)) {
    return "so heißen die Schutzeinträge, die Sektorwerk beim Vergrößern des Archivs anlegt";
  }
  return {};
}

// The names without an entry that may become new entries: their files are there, their names
// are ones the game reads as meant, and none equals another's but for case (an existing
// entry's: then it fails as having no entry of this name, naming that one).
std::vector<NamePlan*> NewEntryCandidates(ImportPlan& set) {
  std::vector<NamePlan*> candidates;
  std::unordered_map<std::string, const NamePlan*> folded;
  for (NamePlan& plan : set.names) {
    if (!plan.records.empty() || plan.refusal != Refusal::None || !plan.other.empty() ||
        !plan.sourceThere) {
      continue;
    }
    std::string why = WhyNoNewEntryName(plan.name);
    const auto [earlier, first] = folded.try_emplace(archive::FoldCase(plan.name), &plan);
    if (why.empty() && !first) {
      why = "ein anderer neuer Eintrag heißt bis auf Groß-/Kleinschreibung gleich (\"" +
            earlier->second->name + "\")";
    }
    if (!why.empty()) {
      Refuse(plan, Refusal::NotAnEntryName, why);
      continue;
    }
    candidates.push_back(&plan);
  }
  return candidates;
}

// Decides for each name whose file is larger than its slot where it goes: its own slot grown
// when it is the data file's last and nothing follows it, else the first free sectors past
// the data file's length when the set was begun. The archive must be as the set began or last
// left it, its data file must hold every slot, and no slot may end past 4 GiB.
void PlanGrowth(platform::DiskFile& directory, ImportPlan& set, bool grow, bool add) {
  std::vector<std::pair<NamePlan*, std::uint64_t>> growing;
  for (NamePlan& plan : set.names) {
    if (const auto length = grow ? GrowingFile(plan) : std::nullopt) {
      plan.unwritable = Refusal::None;  // it grows, or says why it cannot
      growing.emplace_back(&plan, *length);
    }
  }
  const std::vector<NamePlan*> adding = add ? NewEntryCandidates(set) : std::vector<NamePlan*>{};
  if (growing.empty() && adding.empty()) {
    return;
  }
  const auto refuseAll = [&](Refusal refusal) {
    for (auto& [plan, length] : growing) {
      Refuse(*plan, refusal);
    }
    for (NamePlan* plan : adding) {
      Refuse(*plan, refusal);
    }
  };
  if (set.record && !set.record->Knows(set.now)) {
    refuseAll(Refusal::ChangedElsewhere);
    return;
  }
  DataUse use = SurveyDataUse(directory, set.record ? set.record->imgLength : set.dataLength);
  if (use.lastEnd * archive::SectorSize > set.dataLength) {
    // A restore cuts the data file back to its length when the set began, which would cut
    // those slots; and the game check would trip over them anyway.
    refuseAll(Refusal::DataTooShort);
    return;
  }
  set.nextGuard = use.highestGuard + 1;
  const auto give = [&](NamePlan& plan, std::uint64_t start, std::uint64_t sectors, bool inPlace) {
    use.tail.Use(start, sectors);
    plan.growth = Growth{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(sectors),
                         inPlace, !inPlace && !plan.setsOwnBytes};
  };
  const auto pastFourGiB = [](std::uint64_t start, std::uint64_t sectors) {
    return (start + sectors) * archive::SectorSize > LargestArchiveBytes;
  };
  // The one entry that may grow where it is, first: before any other is given sectors past it.
  std::erase_if(growing, [&](const std::pair<NamePlan*, std::uint64_t>& candidate) {
    const MatchedRecord* slot = candidate.first->SlotToKeep();
    if (slot == nullptr) {
      return false;  // no room of its own to grow
    }
    const std::uint64_t start = slot->byteStart / archive::SectorSize;
    const std::uint64_t othersEnd = use.lastIndex == slot->index ? use.secondEnd : use.lastEnd;
    if (slot->byteStart + slot->slotBytes < set.dataLength || othersEnd > start) {
      return false;
    }
    const std::uint64_t sectors = SectorsOf(candidate.second);
    if (pastFourGiB(start, sectors)) {
      Refuse(*candidate.first, Refusal::PastFourGiB);
    } else {
      give(*candidate.first, start, sectors, true);
    }
    return true;
  });
  for (auto& [plan, length] : growing) {
    const std::uint64_t sectors = SectorsOf(length);
    const std::uint64_t start = use.tail.Find(sectors);
    if (pastFourGiB(start, sectors)) {
      Refuse(*plan, Refusal::PastFourGiB);  // and its sectors stay free for the others
    } else {
      give(*plan, start, sectors, false);
    }
  }
  for (NamePlan* plan : adding) {
    const std::uint64_t sectors = SectorsOf(plan->sourceBytes);
    const std::uint64_t start = use.tail.Find(sectors);
    if (pastFourGiB(start, sectors)) {
      Refuse(*plan, Refusal::PastFourGiB);
      continue;
    }
    use.tail.Use(start, sectors);
    Growth growth;
    growth.start = static_cast<std::uint32_t>(start);
    growth.sectors = static_cast<std::uint32_t>(sectors);
    growth.added = true;
    plan->growth = growth;
  }
}

// Reads the set as it is: its kind, its record, and which of the record's copies are there.
ListedFiles LookAtSet(ImportPlan& set, platform::Disk& disk) {
  platform::EntryStatus status;
  set.dirBackupExisted =
      !disk.Status(set.dirBackupFile, false, status) && status.kind == platform::EntryKind::File;
  set.folderExisted =
      !disk.Status(set.backupFolder, true, status) && status.kind == platform::EntryKind::Folder;
  ListedFiles listed;
  if (set.folderExisted) {
    set.record = ReadSetRecord(set.backupFolder, disk);
  }
  if (set.record) {
    set.kind = SetKind::Recorded;
    const platform::PathRules& rules = platform::PathRules::Host();
    for (const RecordedCopy& copy : set.record->copies) {
      const std::string path = rules.Join(set.backupFolder, copy.name);
      if (const platform::SystemError error = disk.Status(path, false, status)) {
        if (error != platform::DiskError::NotFound) {
          throw platform::FileError(platform::FileOp::Open, path, error);
        }
        continue;  // written back, or never named: the record need not list it any more
      }
      set.staying.push_back(copy);
      if (status.kind == platform::EntryKind::File) {
        listed.push_back(status.identity);
      }
    }
  } else if (set.dirBackupExisted) {
    set.kind = SetKind::Legacy;
  }
  return listed;
}

// The rules that hold with backup on or off: a guard of the set is never written, nor a name
// whose first record, the one the game reads, has no room while a later one has (the game
// would never read the file there).
void JudgeGameReading(NamePlan& plan) {
  if (plan.records.empty()) {
    return;
  }
  if (GuardNumber(plan.name)) {
    plan.unwritable = Refusal::GuardRecord;
  } else if (plan.records.front().slotBytes == 0 &&
             std::any_of(plan.records.begin(), plan.records.end(),
                         [](const MatchedRecord& r) { return r.slotBytes != 0; })) {
    plan.unwritable = Refusal::FirstRecordEmpty;
  }
}

// The directory backup file is never written over: one that is there must be the directory the
// set began with (by its record, when the set goes on; else the directory as it is now, which
// this run begins the set with). One that is not raises a platform::FileError naming it, before
// anything is written: the archive changed since that set began, or the set is damaged.
void JudgeDirBackup(ImportPlan& set, platform::Disk& disk) {
  const ArchiveState begun = set.Begun();
  if (!set.dirBackupExisted) {
    set.writesDirBackup = true;
    if (begun.dirLength != set.now.dirLength || begun.dirHash != set.now.dirHash) {
      throw platform::FileError::Damaged(
          set.dirBackupFile,
          "fehlt, und das Archiv hat nicht mehr das Verzeichnis, mit dem sein "
          "Backup-Satz begann; nichts wird importiert");
    }
    return;
  }
  const BegunDirectory there = ReadBegunDirectory(set.dirBackupFile, disk);
  if (set.GoesOn() && !set.record->written.empty() && set.record->imgLength < there.slotsEnd) {
    // A restore cuts the data file back to this length: never below a slot of the directory
    // the set began with.
    throw platform::FileError::Damaged(
        SetRecordFileOf(set.backupFolder),
        "die Länge der Datendatei liegt vor dem Ende der Einträge, mit denen der Satz begann");
  }
  if (there.length == begun.dirLength && there.hash == begun.dirHash) {
    return;
  }
  if (set.GoesOn()) {
    throw platform::FileError::Damaged(
        set.dirBackupFile,
        "nicht das Verzeichnis, mit dem der Backup-Satz begann; nichts wird "
        "importiert");
  }
  throw platform::FileError::NotOfKind(
      set.dirBackupFile,
      "die Backup-Datei eines Backup-Satzes, der mit einem anderen Verzeichnis begann, als das "
      "Archiv jetzt hat (das Archiv wurde seither verändert); sie wird nicht überschrieben, und "
      "nichts wird importiert");
}

// The backup-set rules for each selected name: whether a copy could bring exactly its bytes
// back, and what of the set is there already.
void ApplySetRules(const ImportInputs& inputs, platform::DiskFile& directory, ImportPlan& set) {
  platform::Disk& disk = *inputs.disk;
  const ListedFiles listed = LookAtSet(set, disk);
  {
    FileStream whole(directory);
    set.now = {whole.SizeAtOpen(), platform::HashBytes(whole, whole.SizeAtOpen()), set.dataLength};
  }
  JudgeDirBackup(set, disk);
  const BegunRecords begun = ReadBegunRecords(set, disk);
  // Past this, a slot holds what the set's own imports wrote.
  const std::uint64_t setsOwnFrom = set.record && !set.record->written.empty()
                                        ? set.record->imgLength
                                        : std::numeric_limits<std::uint64_t>::max();
  for (NamePlan& plan : set.names) {
    platform::EntryStatus file;
    plan.sourceThere = !disk.Status(plan.source, true, file);
    plan.sourceBytes = file.length;
    if (plan.SlotToKeep() == nullptr) {
      continue;  // no copy to keep: the backup-set rules play no part
    }
    if (std::any_of(plan.records.begin(), plan.records.end(), [&](const MatchedRecord& r) {
          return r.slotBytes != 0 && r.byteStart + r.slotBytes > set.dataLength;
        })) {
      plan.refusal = Refusal::SlotPastEnd;  // its bytes cannot all be read, let alone copied
      continue;
    }
    if (!CopyFindsItsRecords(plan.name, plan.records)) {
      plan.refusal = Refusal::NotRestorable;
    } else if (!SlotsAgree(inputs, plan.records)) {
      // A set with a record lists which record its copy came from; one of an earlier version
      // could only write it back into all of them.
      if (set.kind == SetKind::Legacy) {
        plan.refusal = Refusal::DifferingSlots;
      } else {
        plan.firstOnly = true;
      }
    }
    if (plan.refusal == Refusal::None) {
      plan.setsOwnBytes = plan.SlotToKeep()->byteStart >= setsOwnFrom;
      JudgeExistingCopy(set, listed, begun, file, disk, plan);
    }
  }
}

}  // namespace

bool NamePlan::Writes() const {
  return refusal == Refusal::None && unwritable == Refusal::None && !tooLarge &&
         (!records.empty() || (growth && growth->added));
}

bool NamePlan::NeedsCopy() const {
  return Writes() && !keepsOlderCopy && !setsOwnBytes && SlotToKeep() != nullptr;
}

bool ImportPlan::Grows() const {
  return std::any_of(names.begin(), names.end(),
                     [](const NamePlan& name) { return name.Writes() && name.growth.has_value(); });
}

bool ImportPlan::GoesOn() const {
  return record && (!staying.empty() || !record->written.empty());
}

ArchiveState ImportPlan::Begun() const {
  return GoesOn() ? record->Begun() : ArchiveState{now.dirLength, now.dirHash, dataLength};
}

std::vector<MatchedRecord> NamePlan::Targets() const {
  if (firstOnly && SlotToKeep() != nullptr) {
    return {*SlotToKeep()};
  }
  return records;
}

std::vector<CopiedRecord> NamePlan::CopiedRecords() const {
  return CopiedRecordsOf(Targets());
}

const archive::MatchedRecord* NamePlan::GameRecord() const {
  return records.empty() ? nullptr : &records.front();
}

const archive::MatchedRecord* NamePlan::SlotToKeep() const {
  const MatchedRecord* read = GameRecord();
  return read != nullptr && read->slotBytes != 0 ? read : nullptr;
}

const NamePlan* ImportPlan::Find(const std::string& name) const {
  const auto found = index_.find(name);
  return found == index_.end() ? nullptr : &names[found->second];
}

ImportPlan PlanImport(const ImportInputs& inputs, platform::DiskFile& directory) {
  ImportPlan set;
  set.backupFolder = BackupFolderOfArchive(inputs.archivePath);
  set.dirBackupFile = DirBackupFileOfArchive(inputs.archivePath);
  archive::CheckDirectory(directory);

  NameIndex& byName = set.index_;
  FoldedNames folded;
  for (std::size_t i = 0; i < inputs.selectedNames.size(); ++i) {
    const std::string& name = inputs.selectedNames[i];
    if (byName.emplace(name, set.names.size()).second) {
      folded.Add(name, set.names.size());
      NamePlan& plan = set.names.emplace_back();
      plan.name = name;
      plan.source = SourcePath(inputs, i);
    }
  }
  if (set.names.empty()) {
    return set;
  }

  // One pass gathers the records of the selected names and finds names equal but for case; a
  // record whose name begins otherwise than any selected name is passed by at its first bytes.
  archive::WalkRecords(directory, [&](const archive::RecordInPlace& record) {
    const unsigned char* field = record.Bytes() + archive::TDirRecord::NameOffset;
    if (!folded.MayBegin(field[0], field[1])) {
      return;
    }
    const std::string_view nameAsRead = record.NameAsRead();
    const std::string_view matched = archive::NameAsMatched(nameAsRead);
    const FoldedNames::Folded* same = matched.empty() ? nullptr : folded.Find(matched);
    if (same == nullptr) {
      return;
    }
    for (const std::size_t i : same->plans) {
      NamePlan& plan = set.names[i];
      if (plan.name == matched) {
        plan.records.push_back(
            {record.ByteStart(), record.SlotBytes(), std::string(nameAsRead), record.Index()});
      } else {
        Refuse(plan, Refusal::CaseTwin, std::string(matched));
      }
    }
  });

  SelectedSlots slots;
  for (std::size_t i = 0; i < set.names.size(); ++i) {
    for (const MatchedRecord& record : set.names[i].records) {
      if (record.slotBytes != 0) {
        slots.Add(record.byteStart, record.byteStart + record.slotBytes, i);
      }
    }
  }
  slots.Seal();
  // A second pass finds the slots of other names that overlap a selected one (a backup-set
  // rule): the ranges of the selected names are all that is held of the directory, and a
  // record wholly outside their span is passed by after its start and length.
  if (inputs.backup && !slots.Empty()) {
    archive::WalkRecords(directory, [&](const archive::RecordInPlace& record) {
      const std::uint64_t start = record.ByteStart();
      const std::uint64_t end = start + record.SlotBytes();
      if (start == end || end <= slots.Lowest() || start >= slots.Highest()) {
        return;
      }
      const std::string_view matched = archive::NameAsMatched(record.NameAsRead());
      slots.Overlapping(start, end, [&](std::size_t i) {
        if (set.names[i].name != matched) {
          Refuse(set.names[i], Refusal::Overlap, std::string(matched));
        }
      });
    });
  }

  platform::EntryStatus data;
  if (const platform::SystemError error = inputs.disk->Status(inputs.archivePath, true, data)) {
    throw platform::FileError(platform::FileOp::Open, inputs.archivePath, error);
  }
  set.dataLength = data.length;
  set.dataIdentity = data.identity;
  for (NamePlan& plan : set.names) {
    if (plan.records.empty() && plan.refusal == Refusal::CaseTwin) {
      // No entry of this name: that is why it fails, whatever other entry its case matches.
      plan.refusal = Refusal::None;
    }
    JudgeGameReading(plan);
  }
  if (inputs.backup) {
    ApplySetRules(inputs, directory, set);
  }
  for (NamePlan& plan : set.names) {
    // No slot past 4 GiB is ever written: the game cannot read it, and the data file would grow
    // to its end.
    const std::vector<MatchedRecord> targets = inputs.backup ? plan.Targets() : plan.records;
    if (plan.unwritable == Refusal::None &&
        std::any_of(targets.begin(), targets.end(), [](const MatchedRecord& r) {
          return r.slotBytes != 0 && r.byteStart + r.slotBytes > LargestArchiveBytes;
        })) {
      plan.unwritable = Refusal::SlotPastFourGiB;
    }
  }
  // A set of an earlier version has no record that could tell how to undo a grown archive.
  if (inputs.backup && (inputs.grow || inputs.add) && set.kind != SetKind::Legacy) {
    PlanGrowth(directory, set, inputs.grow, inputs.add);
  }
  if (inputs.backup) {
    // A file too large for its slot is not written, so its slot needs no copy.
    for (NamePlan& plan : set.names) {
      if (plan.Writes() && !plan.growth && plan.sourceThere) {
        std::uint64_t room = 0;
        for (const MatchedRecord& record : plan.Targets()) {
          room = std::max(room, record.slotBytes);
        }
        plan.tooLarge = room != 0 && plan.sourceBytes > room;
      }
    }
  }
  return set;
}

bool SameRecords(const std::vector<MatchedRecord>& now, const std::vector<MatchedRecord>& planned) {
  return std::equal(now.begin(), now.end(), planned.begin(), planned.end(),
                    [](const MatchedRecord& a, const MatchedRecord& b) {
                      return a.byteStart == b.byteStart && a.slotBytes == b.slotBytes;
                    });
}

std::string RefusalReason(const NamePlan& plan) {
  return RefusalReason(plan, plan.refusal);
}

std::string RefusalReason(const NamePlan& plan, Refusal refusal) {
  const MatchedRecord* slot = plan.SlotToKeep();
  return RefusalText(refusal, slot != nullptr ? slot->nameAsRead : plan.name, plan.other);
}

NameOutcome RefusedOutcome(const NamePlan& plan, Refusal refusal) {
  return Refused(plan.name, plan.source, RefusalKind(refusal), RefusalReason(plan, refusal));
}

NameOutcome ForeseeImport(const ImportInputs& inputs, const NamePlan& plan) {
  if (plan.records.empty()) {
    if (plan.Writes()) {
      return Added(plan.name, plan.source);
    }
    if (inputs.backup && plan.refusal != Refusal::None) {
      return RefusedOutcome(plan, plan.refusal);  // a new entry it would not be
    }
    return NoEntry(plan.name, plan.source, plan.other);
  }
  if (plan.unwritable != Refusal::None) {
    return RefusedOutcome(plan, plan.unwritable);
  }
  if (inputs.backup && plan.refusal != Refusal::None) {
    return RefusedOutcome(plan, plan.refusal);
  }
  if (plan.growth) {
    return Replaced(plan.name, plan.source);
  }
  std::uint64_t room = 0;
  for (const MatchedRecord& record : inputs.backup ? plan.Targets() : plan.records) {
    room = std::max(room, record.slotBytes);
  }
  if (room == 0) {
    return EmptySlot(plan.name, plan.source);
  }
  platform::EntryStatus file;
  if (const platform::SystemError error = inputs.disk->Status(plan.source, true, file)) {
    throw platform::FileError(platform::FileOp::Open, plan.source, error);
  }
  if (file.length > room) {
    return TooLarge(plan.name, plan.source, file.length, room);
  }
  return Replaced(plan.name, plan.source);
}

}  // namespace sw::jobs
