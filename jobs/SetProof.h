// What proves a backup set: its directory backup file by name and kind, and by the directory it
// holds.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Disk.h"
#include "platform/Sha256.h"

namespace sw::jobs {

// Raises a platform::FileError naming path unless it is named "*.dirbak" in any case and is a
// regular file (not a link) or not there at all: only such a file marks a backup set, and only
// it is ever taken for one, also when a path was mistyped. Whether it is there.
bool CheckSetFile(const std::string& dirBackupPath, platform::Disk& disk);

// Whether a path names a set's directory backup file by its name: "*.dirbak", in any case.
bool NamesSetFile(const std::string& path);
// What the user is told of a file given as a set's directory backup file (shown as typed) whose
// name is not one's; empty when it is. It names the set beside an archive given instead, as the
// one the user may mean.
std::string WrongSetFileMessage(const std::string& path, const std::string& shown);

// A directory backup file read through once: its length and SHA-256, and where the last slot
// of its records ends (in bytes).
struct BegunDirectory {
  std::uint64_t length = 0;
  platform::Sha256Digest hash{};
  std::uint64_t slotsEnd = 0;
};

// Reads the directory backup file at path; one that is not made of whole records raises a
// platform::FileError naming it, as does any file error.
BegunDirectory ReadBegunDirectory(const std::string& path, platform::Disk& disk);

// Whether the set in backupFolder is the one beside archivePath: its folder is the one the
// archive's own path leads to.
bool SetLiesBeside(const std::string& backupFolder, const std::string& archivePath,
                   platform::Disk& disk);

}  // namespace sw::jobs
