// Why an import with backup on leaves a file's entry as it is, as scripts and users are told.
#pragma once

#include <string>

namespace sw::jobs {

// Why an import with backup on leaves a file's entry as it is: a backup copy could not bring
// exactly this entry's bytes back.
enum class Refusal {
  None,
  DifferingSlots,    // several records of the name hold different bytes; one copy holds one
  NotRestorable,     // the copy's name would lead a restore to other records, or to none
  CaseTwin,          // another entry's name equals it but for case (one copy on such disks)
  Overlap,           // its slot overlaps the slot of an entry of another name
  SourceIsCopy,      // the selected file is one of the set's backup copies
  ForeignFile,       // a file under the copy's name in the backup folder that is not our copy
  NameRefused,       // the file system does not take or show the copy's name
  EntryMoved,        // the set's copy of the name holds the bytes of other records than it has now
  RecordsChanged,    // the directory changed during the run: the copy is not of these records
  PastFourGiB,       // grown, its slot would end past 4 GiB, which the game cannot read
  ChangedElsewhere,  // grown: the archive is not as the set began or last left it
  GuardRecord,       // the entry is a guard of a set that grew the archive
  FirstRecordEmpty,  // the name's first record, the one the game reads, has no room
  SlotPastFourGiB,   // its slot ends past 4 GiB, which the game cannot read
  SlotPastEnd,       // its slot reaches past the data file's end: no copy could hold it whole
  DataTooShort,      // grown: other slots reach past the data file's end, which a restore cuts
  NotAnEntryName,    // added: the game would not read a new entry of this name as it is meant
};

// The German reason for a refusal of the entry whose name the archive holds as nameAsRead;
// other is the other entry's name, for CaseTwin and Overlap, and what is wrong with the name,
// for NotAnEntryName.
std::string RefusalText(Refusal refusal, const std::string& nameAsRead, const std::string& other);
// The kind of a refusal that scripts are given.
const char* RefusalKind(Refusal refusal);

}  // namespace sw::jobs
