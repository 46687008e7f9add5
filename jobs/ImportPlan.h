// What an import with backup on will do with each selected name, and why it leaves some.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archive/DirectoryScan.h"
#include "jobs/ImportInputs.h"
#include "jobs/NameOutcome.h"
#include "jobs/Refusal.h"
#include "jobs/SetRecord.h"
#include "platform/Disk.h"

namespace sw::jobs {

// Where the file of a name goes when it is larger than its slot and the import may grow the
// archive: sectors at the data file's end (the entry's record is moved there), or the entry's
// own slot grown where it is the data file's last; and where a file without an entry goes when
// the import may add entries: sectors at the data file's end, for a record of its own.
struct Growth {
  std::uint32_t start = 0;  // sectors
  std::uint32_t sectors = 0;
  bool inPlace = false;  // the slot keeps its start
  // Moved from where the set began it, so its old slot gets a guard before and one after it;
  // an entry the set moved before sits between its guards already and only changes its record.
  bool guarded = false;
  // A file without an entry, which becomes a new entry after the directory's last record.
  bool added = false;
};

// What an import with backup on will do with one selected name.
struct NamePlan {
  std::string name;
  std::vector<archive::MatchedRecord> records;  // the records of that name, directory order
  Refusal refusal = Refusal::None;
  std::string other;             // the other entry's name, for CaseTwin and Overlap
  bool keepsOlderCopy = false;   // a copy of ours is there already and stays as it is
  std::string source;            // the selected file (the first one given under that name)
  std::optional<Growth> growth;  // where a file too large for its slot goes, when it may
  // Its slot lies wholly past the data file's end when the set began: bytes the set's imports
  // wrote, which a restore cuts off, so no copy is kept of them.
  bool setsOwnBytes = false;
  // Its records hold differing bytes: only the first, the one the game reads, is replaced, and
  // its copy lists that record alone; the others stay as they are.
  bool firstOnly = false;
  // A refusal that holds with backup on or off: the game would not read the file there (the
  // name's first record has no room, or its slot ends past 4 GiB), or the entry is a guard.
  Refusal unwritable = Refusal::None;
  // With backup on: the file is larger than its slot and does not grow the archive; it is not
  // written, and no copy is taken of a slot that stays as it is.
  bool tooLarge = false;
  bool sourceThere = false;       // the file was there when the plan was made (backup on)
  std::uint64_t sourceBytes = 0;  // and its length
  // Whether a new backup copy is taken: the name is written, has bytes of its own to keep in
  // place (also an entry moved to the data file's end: its old slot keeps a guard, and its
  // bytes are copied all the same, in case another program writes there), that are not the
  // set's own, and has no older copy.
  bool NeedsCopy() const;
  // Whether the name's file is written in this run, as far as the plan can tell.
  bool Writes() const;
  // The records the file goes into: all of them, or the first alone.
  std::vector<archive::MatchedRecord> Targets() const;
  // The records a copy of this name lists, as it lists them.
  std::vector<CopiedRecord> CopiedRecords() const;
  // The record the game reads: the name's first; null for a name the archive does not have.
  const archive::MatchedRecord* GameRecord() const;
  // The record whose bytes a copy keeps: the one the game reads, when it has bytes; else null.
  const archive::MatchedRecord* SlotToKeep() const;
};

// Which rules a set's files are judged by.
enum class SetKind {
  New,       // no set yet: no file in the backup folder is ours
  Recorded,  // the set's record lists its copies: only they are ours
  Legacy,    // a directory backup file without a record, as earlier versions left it: any
             // regular file of a slot's length with no other name is taken for a copy
};

// Names looked up by a string_view, without a string made for each look.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept {
    return std::hash<std::string_view>{}(name);
  }
};
using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

struct ImportPlan {
  std::string backupFolder;
  std::string dirBackupFile;
  bool dirBackupExisted = false;  // the directory backup file was there before this run
  bool folderExisted = false;     // and the backup folder
  SetKind kind = SetKind::New;
  std::optional<SetRecord> record;      // the set's record as found (Recorded)
  std::vector<RecordedCopy> staying;    // its copies whose files are still there
  std::uint64_t dataLength = 0;         // the data file's length now
  platform::FileIdentity dataIdentity;  // and which file it is
  std::vector<NamePlan> names;          // one per distinct selected name, in list order
  // With backup on: the archive now, and the guard names' next number when a name grows.
  ArchiveState now;
  std::uint64_t nextGuard = 1;
  // The directory backup file is not there yet: this run writes it. One that is there is the
  // directory the set began with, and is never written over.
  bool writesDirBackup = false;

  // Whether any name's file goes past its slot, which makes the import write a directory.
  bool Grows() const;
  // Whether the set goes on as its record began it (it holds copies, or it grew the archive);
  // else this run begins it with the archive as it is now.
  bool GoesOn() const;
  // The archive as the set began it: by its record when it goes on, else as it is now.
  ArchiveState Begun() const;

  // The plan of a selected name; null for a name that was not selected.
  const NamePlan* Find(const std::string& name) const;

 private:
  friend ImportPlan PlanImport(const ImportInputs& inputs, platform::DiskFile& directory);
  NameIndex index_;
};

// Looks at the archive, its directory (open as directory), the selected files and, with backup
// on, the backup set, and decides for each selected name whether an import may replace it.
// Writes nothing. Raises a platform::FileError for a directory that cannot be read or is not
// made of whole records, for a set record that cannot be read, and for a directory backup file
// that is not the directory its set began with (it would be written over, or restore another).
ImportPlan PlanImport(const ImportInputs& inputs, platform::DiskFile& directory);

// Whether the records found now are the ones the plan found: same places, same lengths.
bool SameRecords(const std::vector<archive::MatchedRecord>& now,
                 const std::vector<archive::MatchedRecord>& planned);

// The German reason shown for a refused name, for its own refusal or the one given.
std::string RefusalReason(const NamePlan& plan);
std::string RefusalReason(const NamePlan& plan, Refusal refusal);
// The outcome of a name refused for the reason given.
NameOutcome RefusedOutcome(const NamePlan& plan, Refusal refusal);

// What an import as planned would do with the name, judged on the archive and the file as they
// are now: the backup-set rules when backup is on, then an entry of that name, a non-empty slot
// and a file no larger than the largest slot. A file that is not there raises a
// platform::FileError.
NameOutcome ForeseeImport(const ImportInputs& inputs, const NamePlan& plan);

}  // namespace sw::jobs
