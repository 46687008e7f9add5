// The backup copies of an import, made durable before any slot of the run is written.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "jobs/ImportInputs.h"
#include "jobs/ImportPlan.h"
#include "jobs/SetAdditions.h"
#include "jobs/SetRecord.h"
#include "platform/Disk.h"

namespace sw::jobs {

// Takes the backup copies an import plan asks for, the directory backup file (a copy of
// directory, the archive's directory file held by the run, when the set has none yet) and the
// set's record, and makes them durable before any slot of the run is written:
//
//  1. every new copy, the directory backup file and the record listing every copy of the set
//     are written as staged files, which no listing shows, and their data synced as one
//     barrier (with the older copies and the directory backup file that stay);
//  2. the record takes its name (replacing an older one) and the backup folder is synced;
//  3. a new directory backup file takes its name (never over one), then the folder entries
//     leading to it are synced, so that it never stands without the record;
//  4. the copies take their names (never replacing a file), and the backup folder is synced.
//
// A run with more copies than fit one barrier repeats 1, 2 and 4 for each batch. A legacy set
// (a directory backup file without a record) gets no record. A name whose copy the file
// system will not take, or does not list as given, or whose place a file took since the plan,
// is returned with its refusal instead of ending the run: it is not to be replaced. Any other
// failure raises a platform::FileError naming the file the user can act on: the backup copy,
// the record or the directory backup file.
// The record lists, for each name the run writes in place, that its slots are being written
// (what they will hold is not known yet); the run confirms it once they are on the disk. An
// import that grows the archive also gets the directory it will write (staged and synced with
// the copies, and listed in the record): it takes its name only once the data file's new bytes
// are on the disk.
using CopyRefusals = std::unordered_map<std::string, Refusal>;
struct TakenCopies {
  CopyRefusals refused;
  std::unique_ptr<platform::StagedFile> grownDirectory;
  // The record as named; none for a set of an earlier version.
  std::optional<SetRecord> record;
  // What the run added to the set: taken away again unless the run writes a slot.
  std::unique_ptr<SetAdditions> additions;
};
TakenCopies TakeBackupCopies(const ImportInputs& inputs, platform::DiskFile& directory,
                             const ImportPlan& plan);

}  // namespace sw::jobs
