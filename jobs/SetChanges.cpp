// The set's changes found by comparing the directory with the set's record and its start.
#include "jobs/SetChanges.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "archive/DirRecord.h"
#include "archive/DirectoryScan.h"
#include "archive/RecordWalk.h"
#include "jobs/BackupSet.h"
#include "jobs/Counted.h"
#include "jobs/GrowthRules.h"
#include "jobs/SetRecord.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/LocalTime.h"
#include "platform/PathRules.h"

namespace sw::jobs {
namespace {

using platform::EntryKind;

// A record that lies, wholly or in part, past the data file's length when the set began, or
// bears a guard's name: what growth leaves, to be told apart against the starting directory.
struct Candidate {
  // This place is carried through to RecordChange, so the list can be put back into directory
  // order once the candidates are judged.
  std::uint64_t index;
  std::uint32_t start;
  std::uint32_t length;
  std::string name;  // as matched
  bool copy;         // the set holds a copy of this name
};

// The starting directory's first record of a name (the first with bytes, when there is one).
struct Begun {
  bool found = false;
  std::uint32_t start = 0;
  std::uint32_t length = 0;
};

// The copies of a set of an earlier version: every plain file of its folder with one name, by
// name, with its length. Such a file is a copy of the records of its name as long as it.
std::map<std::string, std::uint64_t, std::less<>> EarlierCopies(const std::string& folder,
                                                                platform::Disk& disk) {
  std::vector<platform::FolderEntry> entries;
  // A missing folder only means that there are no copies. Any other error is raised and becomes
  // Kind::Unreadable in ReadSetChanges.
  if (const platform::SystemError error = disk.List(folder, entries)) {
    if (error == platform::DiskError::NotFound) {
      return {};
    }
    throw platform::FileError(platform::FileOp::List, folder, error);
  }
  std::map<std::string, std::uint64_t, std::less<>> copies;
  const platform::PathRules& rules = platform::PathRules::Host();
  for (const platform::FolderEntry& entry : entries) {
    platform::EntryStatus status;
    // Hidden or system entries, files with more than one link and entries whose status cannot be
    // read are passed over in silence. Empty files are left out too, as ReadSetChanges never looks
    // for a copy of a record without bytes.
    if (entry.kind == EntryKind::File && !entry.hidden && !entry.system &&
        !disk.Status(rules.Join(folder, entry.name), false, status) && status.links == 1 &&
        status.length != 0) {
      copies.emplace(entry.name, status.length);
    }
  }
  return copies;
}

// Tells what growth did to each candidate, against the directory the set began with.
void JudgeCandidates(const std::string& dirBackup, std::vector<Candidate>& candidates,
                     std::uint64_t begunData, platform::Disk& disk,
                     std::vector<RecordChange>& changes) {
  // Seeding the map with the candidates' names lets the walk keep just the names that will be
  // asked for, and lets the lookup in the second loop rely on finding each of them.
  std::map<std::string, Begun, std::less<>> begun;
  for (const Candidate& c : candidates) {
    begun.emplace(c.name, Begun{});
  }
  {
    const std::unique_ptr<platform::DiskFile> file =
        disk.Open(dirBackup, platform::OpenMode::ReadExisting);
    archive::WalkRecords(*file, [&](const archive::RecordInPlace& record) {
      const auto found = begun.find(archive::NameAsMatched(record.NameAsRead()));
      // A record is taken while none is held or the one held is empty. With lengths 0, 5 and 7
      // under one name, the 0 is taken first, the 5 replaces it and the 7 is ignored.
      if (found != begun.end() && (!found->second.found || found->second.length == 0)) {
        found->second = {true, record.Start(), record.Length()};
      }
    });
  }
  for (const Candidate& c : candidates) {
    const Begun& then = begun.find(c.name)->second;
    RecordChange change;
    change.index = c.index;
    // The guard test comes before the position test because a guard may lie at a moved entry's old
    // slot, below the old end of the data. Tested the other way round, a guard past that end would
    // be reported as Added. The start is widened to 64 bits first so that the product cannot wrap.
    if (!then.found) {
      if (GuardNumber(c.name)) {
        change.kind = ChangeKind::Guard;
      } else if (std::uint64_t{c.start} * archive::SectorSize >= begunData) {
        change.kind = ChangeKind::Added;
      } else {
        continue;  // not of the set's making
      }
    } else if (then.start != c.start) {
      // A different first sector is enough for Moved, whatever the length. Only a record still at
      // its old start is then compared by length, and one no longer than before is dropped.
      change.kind = ChangeKind::Moved;
      change.from = then.start;
      change.copy = c.copy;
    } else if (c.length > then.length) {
      change.kind = ChangeKind::Grown;
      change.copy = c.copy;
    } else {
      continue;  // as the set found it
    }
    changes.push_back(change);
  }
}

// Pads for dates and times: 7 gives "07" and 12 gives "12". A negative value skips the padding, as
// '0' + value would be no digit.
std::string TwoDigits(int value) {
  if (value >= 0 && value < 10) {
    return {'0', static_cast<char>('0' + value)};
  }
  return std::to_string(value);
}

}  // namespace

// A binary search, so records must be sorted by index, as ReadSetChanges leaves them. lower_bound
// gives the first index not below the one sought, hence the test for equality; null means the set
// did not change that record. The pointer is good only until records is changed.
const RecordChange* SetChanges::Find(std::uint64_t index) const {
  const auto found = std::lower_bound(
      records.begin(), records.end(), index,
      [](const RecordChange& change, std::uint64_t i) { return change.index < i; });
  return found != records.end() && found->index == index ? &*found : nullptr;
}

std::size_t SetChanges::Count(ChangeKind kind) const {
  return static_cast<std::size_t>(std::count_if(
      records.begin(), records.end(), [kind](const RecordChange& c) { return c.kind == kind; }));
}

// The directory backup file decides whether there is a set, and the record, or else the folder,
// tells its copies. The walk over the present directory then settles replaced records at once and
// sets aside those that growth may have touched, which JudgeCandidates compares with the starting
// directory.
SetChanges ReadSetChanges(const std::string& archivePath, platform::Disk& disk) {
  SetChanges changes;
  const std::string dirBackup = DirBackupFileOfArchive(archivePath);
  const std::string folder = BackupFolderOfArchive(archivePath);
  platform::EntryStatus marker;
  // Any status error, not just a missing file, and anything that is not a file counts as no set:
  // kind keeps its default None.
  if (disk.Status(dirBackup, true, marker) || marker.kind != EntryKind::File) {
    return changes;
  }
  changes.begun = marker.modified;

  std::optional<SetRecord> record;
  std::map<std::string, std::uint64_t, std::less<>> earlier;
  try {
    record = ReadSetRecord(folder, disk);
    if (!record) {
      earlier = EarlierCopies(folder, disk);
    }
  } catch (const platform::FileError& e) {
    changes.kind = SetChanges::Kind::Unreadable;
    changes.problem = e.what();
    return changes;
  }
  changes.kind = record ? SetChanges::Kind::Recorded : SetChanges::Kind::Earlier;
  changes.copies = record ? record->copies.size() : earlier.size();
  // The keys and pointers refer into record, which must stay unchanged as long as this map is
  // used.
  std::map<std::string_view, const RecordedCopy*, std::less<>> copies;
  if (record) {
    for (const RecordedCopy& copy : record->copies) {
      copies.emplace(copy.name, &copy);
    }
  }
  // Only a set that wrote a directory of its own can have moved, grown or added records.
  const bool grew = record && !record->written.empty();
  // The 0 for a set without a record is never compared, since grew is false then.
  const std::uint64_t begunData = record ? record->imgLength : 0;

  std::vector<Candidate> candidates;
  {
    platform::FileStream directory(disk, archive::DirFilePath(archivePath),
                                   platform::OpenMode::ReadExisting);
    archive::CheckDirectory(directory.File());
    archive::WalkRecords(directory.File(), [&](const archive::RecordInPlace& r) {
      const std::string_view name = archive::NameAsMatched(r.NameAsRead());
      // The end of the slot is compared, not its start: with 1000 sectors at the beginning, a
      // record at sector 990 of 20 sectors ends at 1010 and is a candidate. Returning here keeps
      // it out of the Replaced test, so a record gets at most one change.
      if (grew && (r.ByteStart() + r.SlotBytes() > begunData || GuardNumber(name))) {
        candidates.push_back({r.Index(), r.Start(), r.Length(), std::string(name),
                              copies.find(name) != copies.end()});
        return;
      }
      if (r.Length() == 0) {
        return;
      }
      bool replaced = false;
      if (record) {
        const auto copy = copies.find(name);
        // A copy of the same name is not enough. Several records may share a name, and only those
        // listed with this start and length had their bytes saved in it.
        replaced = copy != copies.end() &&
                   std::find(copy->second->records.begin(), copy->second->records.end(),
                             CopiedRecord{r.Start(), r.Length()}) != copy->second->records.end();
      } else {
        const auto copy = earlier.find(name);
        replaced = copy != earlier.end() && copy->second == r.SlotBytes();
      }
      if (replaced) {
        changes.records.push_back({r.Index(), ChangeKind::Replaced, true, 0});
      }
    });
  }
  if (!candidates.empty()) {
    try {
      JudgeCandidates(dirBackup, candidates, begunData, disk, changes.records);
    } catch (const platform::FileError& e) {
      changes.kind = SetChanges::Kind::Unreadable;
      changes.problem = e.what();
      // Replaced records found by the walk go too, so an unreadable set never shows half a list.
      // The number of copies and the begin time stay filled.
      changes.records.clear();
      return changes;
    }
    // The judged candidates were appended behind the replaced records, so the two runs must be
    // merged into index order for Find. Without candidates the walk's own order stands.
    std::sort(changes.records.begin(), changes.records.end(),
              [](const RecordChange& a, const RecordChange& b) { return a.index < b.index; });
  }
  return changes;
}

std::string SetLine(const SetChanges& changes) {
  switch (changes.kind) {
    case SetChanges::Kind::None:
      return "Kein Backup-Satz neben diesem Archiv";
    case SetChanges::Kind::Unreadable:
      return "Der Backup-Satz neben diesem Archiv ist nicht lesbar: " + changes.problem;
    case SetChanges::Kind::Recorded:
    case SetChanges::Kind::Earlier:
      break;
  }
  // Reached only when a set was read, so begun holds a real file time. Day 5, month 3, year 2024,
  // hour 9 and minute 7 give "05.03.2024, 09:07".
  const platform::LocalTime t = platform::LocalTimeOf(changes.begun);
  std::string line = changes.kind == SetChanges::Kind::Earlier
                         ? "Backup-Satz (einer früheren Version) seit "
                         : "Backup-Satz seit ";
  // For Kind::Earlier the counts of moved and new entries are 0, because candidates are gathered
  // only with a record.
  line += TwoDigits(t.day) + "." + TwoDigits(t.month) + "." + std::to_string(t.year) + ", " +
          TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ": " +
          Counted(changes.copies, "Kopie", "Kopien") + ", " +
          Counted(changes.Count(ChangeKind::Moved), "Eintrag", "Einträge") +
          " ans Archivende verschoben, " +
          Counted(changes.Count(ChangeKind::Added), "neuer Eintrag", "neue Einträge") +
          "; \"Backup ...\" stellt das Archiv wieder her";
  return line;
}

std::string ChangeText(const RecordChange& change) {
  switch (change.kind) {
    case ChangeKind::Replaced:
      return "ersetzt, Kopie im Satz";
    case ChangeKind::Moved:
      return "ans Ende verschoben (von Sektor " + std::to_string(change.from) + ")" +
             (change.copy ? ", Kopie im Satz" : "");
    case ChangeKind::Grown:
      return "am Ort vergrößert, Kopie im Satz";
    case ChangeKind::Added:
      return "neu angehängt";
    case ChangeKind::Guard:
      return "Schutzeintrag des Satzes";
  }
  // Reached only by a value outside the enumeration. With no default in the switch, a compiler can
  // warn when a new kind is not handled.
  return {};
}

}  // namespace sw::jobs
