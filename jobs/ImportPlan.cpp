// The backup-set rules applied to each selected name before an import writes anything.
#include "jobs/ImportPlan.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <unordered_map>

#include "archive/DirRecord.h"
#include "archive/DirectoryListing.h"
#include "archive/DirectoryScan.h"
#include "archive/SlotComparison.h"
#include "jobs/BackupSet.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"

namespace sw::jobs {
namespace {

using archive::MatchedRecord;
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
  if (name.empty() || name.front() == '.' || !platform::PathRules::Host().IsPlainFileName(name)) {
    return false;
  }
  return std::all_of(records.begin(), records.end(), [&](const MatchedRecord& record) {
    return record.slotBytes == 0 || archive::TargetName(record.nameAsRead) == name;
  });
}

// The slots of the selected names, for telling which records of other names overlap them.
class SelectedSlots {
 public:
  void Add(std::uint64_t start, std::uint64_t end, std::size_t plan) {
    slots_.push_back({start, end, plan});
  }
  void Seal() {
    std::sort(slots_.begin(), slots_.end(),
              [](const Slot& a, const Slot& b) { return a.start < b.start; });
    maxEnd_.resize(slots_.size());
    std::uint64_t maxEnd = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      maxEnd = std::max(maxEnd, slots_[i].end);
      maxEnd_[i] = maxEnd;
    }
  }
  bool Empty() const { return slots_.empty(); }
  // Calls hit with the plan index of every selected slot that [start, end) overlaps.
  template <typename Hit>
  void Overlapping(std::uint64_t start, std::uint64_t end, const Hit& hit) const {
    auto i = static_cast<std::size_t>(
        std::lower_bound(slots_.begin(), slots_.end(), end,
                         [](const Slot& s, std::uint64_t value) { return s.start < value; }) -
        slots_.begin());
    while (i > 0 && maxEnd_[i - 1] > start) {
      --i;
      if (slots_[i].end > start) {
        hit(slots_[i].plan);
      }
    }
  }

 private:
  struct Slot {
    std::uint64_t start;
    std::uint64_t end;
    std::size_t plan;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint64_t> maxEnd_;  // the largest end among slots_[0..i]
};

void Refuse(NamePlan& plan, Refusal refusal, std::string other = {}) {
  if (plan.refusal == Refusal::None) {
    plan.refusal = refusal;
    plan.other = std::move(other);
  }
}

// The identities of the files a set's record lists that are there now.
using ListedFiles = std::vector<platform::FileIdentity>;

// Decides about the file already at the copy's place, if any.
void JudgeExistingCopy(const ImportPlan& set, const ListedFiles& listed, platform::Disk& disk,
                       NamePlan& plan) {
  const platform::PathRules& rules = platform::PathRules::Host();
  const std::string copy = rules.Join(set.backupFolder, plan.name);
  platform::EntryStatus source;
  const bool sourceThere = !disk.Status(plan.source, true, source);
  if (sourceThere && std::find(listed.begin(), listed.end(), source.identity) != listed.end()) {
    Refuse(plan, Refusal::SourceIsCopy);
    return;
  }
  platform::EntryStatus there;
  if (disk.Status(copy, false, there)) {
    return;  // nothing there (or no folder to hold one): a new copy will be taken
  }
  platform::EntryStatus target;
  if (sourceThere && !disk.Status(copy, true, target) && source.identity == target.identity) {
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
      if (ours->records != CopiedRecordsOf(plan.records)) {
        Refuse(plan, Refusal::EntryMoved);
        return;
      }
      plan.keepsOlderCopy = true;
      return;
    }
  }
  Refuse(plan, Refusal::ForeignFile);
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

}  // namespace

bool NamePlan::NeedsCopy() const {
  return refusal == Refusal::None && !keepsOlderCopy && SlotToKeep() != nullptr;
}

const archive::MatchedRecord* NamePlan::SlotToKeep() const {
  const auto found = std::find_if(records.begin(), records.end(),
                                  [](const MatchedRecord& r) { return r.slotBytes != 0; });
  return found == records.end() ? nullptr : &*found;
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

  std::unordered_map<std::string, std::size_t>& byName = set.index_;
  std::multimap<std::string, std::size_t> byFoldedName;
  for (std::size_t i = 0; i < inputs.selectedNames.size(); ++i) {
    const std::string& name = inputs.selectedNames[i];
    if (byName.emplace(name, set.names.size()).second) {
      byFoldedName.emplace(archive::FoldCase(name), set.names.size());
      set.names.push_back(NamePlan{name, {}, Refusal::None, {}, false, SourcePath(inputs, i)});
    }
  }
  if (set.names.empty()) {
    return set;
  }

  // One pass gathers the records of the selected names and finds names equal but for case;
  // a table of the selected names' first letters passes most records by at a glance.
  std::array<bool, 256> mayBeTwin{};
  for (const NamePlan& plan : set.names) {
    if (plan.name.empty()) {
      continue;
    }
    const auto first =
        static_cast<unsigned char>(archive::FoldCase(plan.name.substr(0, 1)).front());
    mayBeTwin[first] = true;
    mayBeTwin[first >= 'a' && first <= 'z' ? first - 'a' + 'A' : first] = true;
  }
  archive::ScanAllRecords(directory, [&](const archive::RecordView& record) {
    const std::string_view matched = archive::NameAsMatched(record.nameAsRead);
    if (matched.empty()) {
      return;
    }
    const std::string name(matched);
    if (const auto found = byName.find(name); found != byName.end()) {
      set.names[found->second].records.push_back(
          {record.byteStart, record.slotBytes, std::string(record.nameAsRead)});
    }
    if (!mayBeTwin[static_cast<unsigned char>(matched.front())]) {
      return;
    }
    const auto [first, last] = byFoldedName.equal_range(archive::FoldCase(matched));
    for (auto it = first; it != last; ++it) {
      if (set.names[it->second].name != name) {
        Refuse(set.names[it->second], Refusal::CaseTwin, name);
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
  // A second pass finds the slots of other names that overlap a selected one: the ranges of
  // the selected names are all that is held of the directory.
  if (!slots.Empty()) {
    archive::ScanAllRecords(directory, [&](const archive::RecordView& record) {
      if (record.slotBytes == 0) {
        return;
      }
      const std::string_view matched = archive::NameAsMatched(record.nameAsRead);
      slots.Overlapping(record.byteStart, record.byteStart + record.slotBytes, [&](std::size_t i) {
        if (set.names[i].name != matched) {
          Refuse(set.names[i], Refusal::Overlap, std::string(matched));
        }
      });
    });
  }

  // Without backup the set plays no part.
  const ListedFiles listed = inputs.backup ? LookAtSet(set, *inputs.disk) : ListedFiles{};
  platform::EntryStatus data;
  if (!inputs.disk->Status(inputs.archivePath, true, data)) {
    set.dataLength = data.length;
  }
  for (NamePlan& plan : set.names) {
    if (plan.records.empty() && plan.refusal == Refusal::CaseTwin) {
      // No entry of this name: that is why it fails, whatever other entry its case matches.
      plan.refusal = Refusal::None;
    }
    if (plan.SlotToKeep() == nullptr) {
      continue;  // nothing to keep: the replacement finds no slot and fails by itself
    }
    if (!CopyFindsItsRecords(plan.name, plan.records)) {
      plan.refusal = Refusal::NotRestorable;
    } else if (!SlotsAgree(inputs, plan.records)) {
      plan.refusal = Refusal::DifferingSlots;
    }
    if (plan.refusal == Refusal::None && inputs.backup) {
      JudgeExistingCopy(set, listed, *inputs.disk, plan);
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
  switch (refusal) {
    case Refusal::None:
      return {};
    case Refusal::DifferingSlots:
      return "mehrere Einträge dieses Namens mit verschiedenem Inhalt; eine Backup-Kopie könnte "
             "nicht alle wiederherstellen";
    case Refusal::NotRestorable: {
      const MatchedRecord* slot = plan.SlotToKeep();
      return "der Name im Archiv (\"" + (slot != nullptr ? slot->nameAsRead : plan.name) +
             "\") ergäbe eine Backup-Kopie, die nicht zu diesem Eintrag zurückfindet";
    }
    case Refusal::CaseTwin:
      return "ein anderer Eintrag heißt bis auf Groß-/Kleinschreibung gleich (\"" + plan.other +
             "\"); beide hätten eine Backup-Kopie";
    case Refusal::Overlap:
      return "der Platz des Eintrags im Archiv überschneidet sich mit dem von \"" + plan.other +
             "\"";
    case Refusal::SourceIsCopy:
      return "die gewählte Datei ist selbst eine Backup-Kopie des Backup-Satzes";
    case Refusal::ForeignFile:
      return "im Backup-Ordner liegt unter diesem Namen eine Datei, die keine Backup-Kopie dieses "
             "Eintrags ist; sie bleibt unverändert";
    case Refusal::NameRefused:
      return "das Dateisystem nimmt den Namen der Backup-Kopie nicht an";
    case Refusal::EntryMoved:
      return "die Backup-Kopie im Backup-Ordner stammt von einem anderen Platz im Archiv, als der "
             "Eintrag jetzt hat";
    case Refusal::RecordsChanged:
      return "die Verzeichnisdatei wurde während des Vorgangs verändert; der Eintrag steht nicht "
             "mehr dort, woher seine Backup-Kopie stammt";
  }
  return {};
}

}  // namespace sw::jobs
