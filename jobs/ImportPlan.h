// What an import with backup on will do with each selected name, and why it leaves some.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/DirectoryScan.h"
#include "jobs/ImportJob.h"
#include "jobs/SetRecord.h"
#include "platform/Disk.h"

namespace sw::jobs {

// Why an import with backup on leaves a file's entry as it is: a backup copy could not bring
// exactly this entry's bytes back.
enum class Refusal {
  None,
  DifferingSlots,  // several records of the name hold different bytes; one copy holds one
  NotRestorable,   // the copy's name would lead a restore to other records, or to none
  CaseTwin,        // another entry's name equals it but for case (one copy on such disks)
  Overlap,         // its slot overlaps the slot of an entry of another name
  SourceIsCopy,    // the selected file is one of the set's backup copies
  ForeignFile,     // a file under the copy's name in the backup folder that is not our copy
  NameRefused,     // the file system does not take or show the copy's name
  EntryMoved,      // the set's copy of the name holds the bytes of other records than it has now
  RecordsChanged,  // the directory changed during the run: the copy is not of these records
};

// What an import with backup on will do with one selected name.
struct NamePlan {
  std::string name;
  std::vector<archive::MatchedRecord> records;  // the records of that name, directory order
  Refusal refusal = Refusal::None;
  std::string other;            // the other entry's name, for CaseTwin and Overlap
  bool keepsOlderCopy = false;  // a copy of ours is there already and stays as it is
  std::string source;           // the selected file (the first one given under that name)
  // Whether a new backup copy is taken: the name is not refused, has bytes to keep, and has
  // no older copy.
  bool NeedsCopy() const;
  // The first record with a non-empty slot, or null.
  const archive::MatchedRecord* SlotToKeep() const;
};

// Which rules a set's files are judged by.
enum class SetKind {
  New,       // no set yet: no file in the backup folder is ours
  Recorded,  // the set's record lists its copies: only they are ours
  Legacy,    // a directory backup file without a record, as earlier versions left it: any
             // regular file of a slot's length with no other name is taken for a copy
};

struct ImportPlan {
  std::string backupFolder;
  std::string dirBackupFile;
  bool dirBackupExisted = false;  // the directory backup file was there before this run
  bool folderExisted = false;     // and the backup folder
  SetKind kind = SetKind::New;
  std::optional<SetRecord> record;    // the set's record as found (Recorded)
  std::vector<RecordedCopy> staying;  // its copies whose files are still there
  std::uint64_t dataLength = 0;       // the data file's length now
  std::vector<NamePlan> names;        // one per distinct selected name, in list order

  // The plan of a selected name; null for a name that was not selected.
  const NamePlan* Find(const std::string& name) const;

 private:
  friend ImportPlan PlanImport(const ImportInputs& inputs, platform::DiskFile& directory);
  std::unordered_map<std::string, std::size_t> index_;
};

// Looks at the archive, its directory (open as directory), the selected files and, with backup
// on, the backup set, and decides for each selected name whether an import with backup on may
// replace it. Writes nothing. Raises a platform::FileError for a directory that cannot be read
// or is not made of whole records, and for a set record that cannot be read.
ImportPlan PlanImport(const ImportInputs& inputs, platform::DiskFile& directory);

// Whether the records found now are the ones the plan found: same places, same lengths.
bool SameRecords(const std::vector<archive::MatchedRecord>& now,
                 const std::vector<archive::MatchedRecord>& planned);

// The German reason shown for a refused name, for its own refusal or the one given.
std::string RefusalReason(const NamePlan& plan);
std::string RefusalReason(const NamePlan& plan, Refusal refusal);

}  // namespace sw::jobs
