#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/DirectoryScan.h"
#include "jobs/ImportJob.h"

namespace sw::jobs {

// Why an import with backup on leaves a file's entry as it is: a backup copy could not bring
// exactly this entry's bytes back.
enum class Refusal {
  None,
  DifferingSlots,  // several records of the name hold different bytes; one copy holds one
  NotRestorable,   // the copy's name would lead a restore to other records, or to none
  CaseTwin,        // another entry's name equals it but for case (one copy on such disks)
  Overlap,         // its slot overlaps the slot of an entry of another name
  SourceIsCopy,    // the selected file is the backup copy itself
  ForeignFile,     // a file under the copy's name in the backup folder that is not our copy
  NameRefused,     // the file system does not take or show the copy's name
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

struct ImportPlan {
  std::string backupFolder;
  std::string dirBackupFile;
  bool dirBackupExisted = false;  // the set was there before this run
  std::vector<NamePlan> names;    // one per distinct selected name, in list order

  // The plan of a selected name; null for a name that was not selected.
  const NamePlan* Find(const std::string& name) const;

 private:
  friend ImportPlan PlanImport(const ImportInputs& inputs);
  std::unordered_map<std::string, std::size_t> index_;
};

// Looks at the archive, the backup folder and the selected files and decides, for each
// selected name, whether an import with backup on may replace it. Writes nothing. Raises a
// platform::FileError for a directory that cannot be read or is not made of whole records.
ImportPlan PlanImport(const ImportInputs& inputs);

// The German reason shown for a refused name.
std::string RefusalReason(const NamePlan& plan);

}  // namespace sw::jobs
