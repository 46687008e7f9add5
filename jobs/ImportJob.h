// The import job: the run that writes each selected file into its entry.
#pragma once

#include "jobs/ImportInputs.h"
#include "jobs/Progress.h"
#include "jobs/RunRecord.h"

namespace sw::jobs {

// Writes each selected file into the entry of the same name, after keeping the entry's old
// bytes in the backup set when backup is on. Counts every file into record and reports
// progress. A file error ends the run by propagating (platform::FileError); the counts then
// hold what was reached.
void RunImport(const ImportInputs& inputs, RunRecord& record, ProgressSink& progress);

// Whether the summary of an import ends by naming its backup folder: with backup on, when the
// folder is there after the run (a run that ended before it made the folder, or that took it
// away again for want of a copy, has none), and for a run with nothing selected.
bool NamesBackupFolder(const ImportInputs& inputs);

}  // namespace sw::jobs
