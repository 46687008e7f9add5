#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sw::platform {

// The file-system services the jobs and windows use. Each reports failure by its result,
// so that a caller that ignores failures can do so plainly.

// Whether a regular file exists at path (a folder is no file).
bool FileExists(const std::filesystem::path& path);
bool FolderExists(const std::filesystem::path& path);
// Creates one folder; false when it could not be created or exists already.
bool CreateFolder(const std::filesystem::path& path);
bool DeleteFile(const std::filesystem::path& path);
// Removes a folder only when it is empty.
bool RemoveEmptyFolder(const std::filesystem::path& path);
// Copies from over to, replacing to if it exists. to is written under a name of its own
// beside it and takes its final name only when complete, so it is never left half-written.
bool CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives from the name to unless a file of that name exists; false (from kept) otherwise.
bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// The names of the files in folder that are neither folders nor hidden, sorted by name
// without regard to case (names equal but for case in byte order). Empty when the folder
// cannot be read.
std::vector<std::string> ListFolderFiles(const std::filesystem::path& folder);
// As ListFolderFiles, for callers that act on the listing: a folder that does not exist has
// no files, but one that exists and cannot be read raises a FileError rather than look empty.
std::vector<std::string> ReadFolderFiles(const std::filesystem::path& folder);
// Folder names below folder that are not hidden, sorted like ListFolderFiles.
std::vector<std::string> ListSubFolders(const std::filesystem::path& folder);

// Less-than without regard to case, then by bytes.
bool NameLessIgnoringCase(const std::string& a, const std::string& b);

// A name in folder that no file has yet, for a file that is being written; it starts with
// a dot, so that it is hidden while it exists.
std::filesystem::path TemporarySibling(const std::filesystem::path& target);
// Removes what TemporarySibling names for target and a process that has ended left behind
// (a crash mid-write); those of processes still running are theirs and stay. Failures are
// ignored: the leftovers are hidden and never taken for the target.
void RemoveStaleSiblings(const std::filesystem::path& target);

}  // namespace sw::platform
