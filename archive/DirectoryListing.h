// The whole directory as a report lists it: each record with what looks wrong about it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Disk.h"

namespace sw::archive {

// One record of a directory, as a report shows it, with what looks wrong about it.
struct ListedRecord {
  std::uint64_t index = 0;   // its place in the directory, from 0
  std::uint32_t start = 0;   // sectors
  std::uint32_t length = 0;  // sectors
  std::string nameAsRead;
  // Another record has the same name as matched.
  bool nameTwice = false;
  // Its non-empty slot shares bytes with the non-empty slot of another record.
  bool overlaps = false;
  // Its non-empty slot reaches past the end of the data file.
  bool pastEnd = false;
  // Another record's name as matched equals its own but for the case of ASCII letters.
  bool caseTwin = false;

  std::uint64_t ByteStart() const noexcept;
  std::uint64_t SlotBytes() const noexcept;
};

// Every record of the directory of the data file at dataPath, in directory order, with the
// marks set against each other and against the data file's length. For reports: the whole
// directory is held in memory, which the jobs never do. A directory that is not made of whole
// records raises a platform::FileError naming it (CheckDirectory), as does any file error.
std::vector<ListedRecord> ListDirectory(const std::string& dataPath,
                                        platform::Disk& disk = platform::HostDisk());

// Sets the marks of records against each other and against a data file of dataBytes.
void MarkRecords(std::vector<ListedRecord>& records, std::uint64_t dataBytes);

// The name with ASCII letters in lower case, as a file system that ignores case compares it.
std::string FoldCase(std::string_view name);

}  // namespace sw::archive
