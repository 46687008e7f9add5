#pragma once

#include <string>
#include <vector>

namespace sw::archive {

// Copies the whole slot of every record named entryName out to targetFolder, as a file named
// after the record's name less trailing blanks and full stops (a later record of the same name
// replaces the file of an earlier one). True when at least one non-empty slot was copied.
// A name that is not in the directory or an empty slot is no error, only false; file errors
// propagate as platform::FileError after every file opened so far is closed.
bool ExtractEntry(const std::string& archivePath, const std::string& entryName,
                  const std::string& targetFolder);
// As above, and adds the name of each file it wrote in targetFolder to writtenNames, in the
// order written (a name twice when a later record replaced the file).
bool ExtractEntry(const std::string& archivePath, const std::string& entryName,
                  const std::string& targetFolder, std::vector<std::string>& writtenNames);

// Overwrites the slot of every record named entryName in place with the contents of the file
// at sourcePath, when it is no larger than the slot; the rest of the slot keeps its bytes.
// True when at least one non-empty slot took the file. Errors as for ExtractEntry.
bool ReplaceEntry(const std::string& archivePath, const std::string& sourcePath,
                  const std::string& entryName);

}  // namespace sw::archive
