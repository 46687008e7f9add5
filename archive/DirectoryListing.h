// The whole directory as a report lists it: each record with what looks wrong about it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "archive/DirectoryScan.h"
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

// What one pass of a listing's marks holds at most, besides the marks themselves; a larger
// directory takes more passes.
struct ListingBounds {
  std::size_t namesPerPass = std::size_t{1} << 17U;  // 32 bytes each
  std::size_t slotsPerPass = std::size_t{1} << 17U;  // 8 bytes each
};

using ListedAction = std::function<void(const ListedRecord&)>;
// One pass over a directory's records, from its start, in directory order.
using RecordPass = std::function<void(const std::function<void(const RecordView&)>& look)>;

// Hands every record of the directory of the data file at dataPath to each, in directory order,
// with the marks set against each other and against the data file's length; the record handed
// on is valid during the call only. The directory is held from start to end and read in
// sequential passes: first for the marks (one for a directory of game size, eight for one of a
// million records), then once more for the records themselves. What is held in between is
// bounded (ListingBounds) but for the marked names and the sectors that slots share. A directory
// that is not made of whole records raises a platform::FileError naming it (CheckDirectory)
// before any record is handed on, as does any file error.
void ListDirectory(const std::string& dataPath, const ListedAction& each,
                   platform::Disk& disk = platform::HostDisk());

// The same over the recordCount records that every call of pass reads, against a data file of
// dataBytes.
void ListRecords(const RecordPass& pass, std::uint64_t recordCount, std::uint64_t dataBytes,
                 const ListedAction& each, const ListingBounds& bounds = {});

// Whether a slot of these sectors reaches past the end of a data file of dataBytes (an empty one
// never does).
bool SlotPastEnd(std::uint32_t start, std::uint32_t length, std::uint64_t dataBytes) noexcept;

// The name with ASCII letters in lower case, as a file system that ignores case compares it.
std::string FoldCase(std::string_view name);

}  // namespace sw::archive
