// The import job: the run that writes each selected file into its entry.
#pragma once

#include "jobs/ImportInputs.h"
#include "jobs/Progress.h"
#include "jobs/RunRecord.h"

namespace sw::jobs {

// Writes each selected file into the entry of the same name, after keeping the entry's old
// bytes in the backup set when backup is on, and syncs the data file once before it ends. Counts
// every file into record and reports progress: a file counts as replaced once the game reads
// it (a grown one once its directory is in place). A file error ends the run by propagating
// (platform::FileError); the counts then hold what was reached, and a run that wrote no slot
// leaves the backup set as it found it.
void RunImport(const ImportInputs& inputs, RunRecord& record, ProgressSink& progress);

// Whether the summary of an import ends by naming its backup folder: with backup on, when the
// run replaced a file and the folder is there after it (a run that wrote no slot took away
// what it added to the set), and for a run with nothing selected.
bool NamesBackupFolder(const ImportInputs& inputs, const RunRecord& record);

}  // namespace sw::jobs
