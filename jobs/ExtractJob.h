// The extract job: entries of an archive copied out into files of a folder, none replaced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jobs/Progress.h"
#include "jobs/RunRecord.h"
#include "platform/Disk.h"

namespace sw::jobs {

// The inputs of one extraction, taken when the run starts.
struct ExtractInputs {
  std::string archivePath;         // the data file
  std::vector<std::string> names;  // entry names as matched, in order; one given twice counts once
  std::string targetFolder;        // made, with the folders above it, when it does not exist
  platform::Disk* disk = &platform::HostDisk();  // the disk the run works on
};

// Copies the whole slot of each named entry into a file of the target folder named after its
// record (less trailing blanks and full stops). It never replaces a file: a name whose file is
// there already fails with its reason, as does a name that is no entry, has no slot, holds
// different bytes in its records, or whose name is no file name; a file that appears in the
// folder just before a copy is named keeps its place too. Each copy is written under no name,
// synced, and only then named. The directory is read once for up to a few thousand names and
// held while their copies are written. Counts every name into record (done: Fate::Extracted)
// and reports progress; a file error ends the run by propagating (platform::FileError).
void RunExtract(const ExtractInputs& inputs, RunRecord& record, ProgressSink& progress);

}  // namespace sw::jobs
