// The inputs of one import, taken when the run starts, and where each selected file is read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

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
  // With backup on: a file whose name the archive has no entry of goes to the data file's end,
  // as a new entry appended to the directory.
  bool add = false;
};

// The file the selected name at index is read from.
std::string SourcePath(const ImportInputs& inputs, std::size_t index);

// A file given under the name of another given later; only the later one is imported.
struct LeftOutFile {
  std::string name;
  std::string file;      // the one left out
  std::string usedFile;  // the one taken instead
};

// Files given by their paths, as an import takes them: each under its file-name part, in the
// order given; of several files with one name the last one given wins, in the place it was
// given (a mod's later folder overrides an earlier one).
struct NamedFiles {
  std::vector<std::string> names;
  std::vector<std::string> sources;  // the file of each name
  std::vector<LeftOutFile> leftOut;
};
NamedFiles NameFiles(const std::vector<std::string>& files);

}  // namespace sw::jobs
