// The import job: its inputs and the run that writes each selected file into its entry.
#pragma once

#include <string>
#include <vector>

#include "jobs/Progress.h"
#include "jobs/RunRecord.h"
#include "platform/Disk.h"

namespace sw::jobs {

// The inputs of one import, taken when the run starts.
struct ImportInputs {
  std::string archivePath;                 // the data file A
  bool backup = true;                      // keep the replaced entries' old bytes
  std::string listFolder;                  // the folder the selected files are in
  std::vector<std::string> selectedNames;  // bare file names, in the list's order
  // The file each selected name is read from, in the same order, for files from several
  // folders (the command line); when empty, every file is listFolder's of that name.
  std::vector<std::string> sourcePaths{};
  platform::Disk* disk = &platform::HostDisk();  // the disk the run works on
  // With backup on: a file larger than its entry's slot goes to the data file's end (or its
  // entry grows where it is the last one), and the directory points the entry there.
  bool grow = false;
};

// The file the selected name at index is read from.
std::string SourcePath(const ImportInputs& inputs, std::size_t index);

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
