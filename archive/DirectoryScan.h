// Scans of the directory file: the records of one name, or every record, in directory order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Disk.h"

namespace sw::archive {

// What the scan hands to its action for a matching record.
struct MatchedRecord {
  std::uint64_t byteStart = 0;
  std::uint64_t slotBytes = 0;
  std::string nameAsRead;
  std::uint64_t index = 0;  // its place in the directory, from 0
};

// A record as a whole-directory pass shows it; the name is valid during the action only.
struct RecordView {
  std::uint64_t byteStart = 0;
  std::uint64_t slotBytes = 0;
  std::string_view nameAsRead;
};

// Every operation on a path takes the disk it works on, the host's own unless it is given.

// Reads the directory file of the data file at dataPath from start to end, record by record,
// and hands every record whose name as matched equals wanted (byte for byte) to action, in
// directory order. The directory is held exclusively while it is read and never loaded whole.
// File errors propagate as platform::FileError; a trailing partial record ends the scan with a
// read error after all complete records were handled.
void ScanDirectory(std::string_view dataPath, std::string_view wanted,
                   const std::function<void(const MatchedRecord&)>& action,
                   platform::Disk& disk = platform::HostDisk());

// As above, over a directory file open already (held for a whole run): each pass reads it
// anew from its start.
void ScanDirectory(platform::DiskFile& directory, std::string_view wanted,
                   const std::function<void(const MatchedRecord&)>& action);
// Hands every record of the directory file open already to action, in directory order,
// streamed as above.
void ScanAllRecords(platform::DiskFile& directory,
                    const std::function<void(const RecordView&)>& action);

// Checks that the directory file, open already, holds whole records only; raises a
// platform::FileError naming it otherwise.
void CheckDirectory(platform::DiskFile& directory);

}  // namespace sw::archive
