// Questions about files and folders as the windows and the command line ask them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sw::platform {

// Questions about folders as the windows and the command line ask them, of the host's disk.

// Whether a regular file exists at path (a folder is no file; a link counts as what it names).
bool FileExists(const std::filesystem::path& path);
bool FolderExists(const std::filesystem::path& path);

// The files of folder as a file list shows them: no folders, neither hidden nor system files,
// sorted by name without regard to case (names equal but for case in byte order). Empty when
// the folder cannot be read.
std::vector<std::string> ListFolderFiles(const std::filesystem::path& folder);
// The folders below folder that are neither hidden nor system folders, sorted the same way.
std::vector<std::string> ListSubFolders(const std::filesystem::path& folder);

// Less-than without regard to case, then by bytes.
bool NameLessIgnoringCase(const std::string& a, const std::string& b);

}  // namespace sw::platform
