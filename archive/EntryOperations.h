// What is done to an entry's slot: copied out to a file, or overwritten in place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/DirectoryScan.h"
#include "platform/Disk.h"
#include "platform/Sha256.h"

namespace sw::archive {

// Every operation takes the disk it works on, the host's own unless it is given.

// Opens the file a record's copy is written into, given its path (the target folder, the
// separator and the record's target name). The file stays the opener's.
using TargetOpener = std::function<platform::DiskFile&(const std::string& targetPath)>;

// Copies the whole slot of every record named entryName out to targetFolder, as a file named
// after the record's name less trailing blanks and full stops (a later record of the same name
// replaces the file of an earlier one). True when at least one non-empty slot was copied.
// A name that is not in the directory or an empty slot is no error, only false; file errors
// propagate as platform::FileError after every file opened so far is closed.
bool ExtractEntry(const std::string& archivePath, const std::string& entryName,
                  const std::string& targetFolder, platform::Disk& disk = platform::HostDisk());
// As above, with each copy written into the file that openTarget gives for its path.
bool ExtractEntry(const std::string& archivePath, const std::string& entryName,
                  const std::string& targetFolder, const TargetOpener& openTarget,
                  platform::Disk& disk = platform::HostDisk());

// Copies one record's whole slot from the open data file into target, from target's start;
// with a hash, the slot's bytes are fed to it on the way.
void CopySlot(platform::DiskFile& data, const MatchedRecord& record, platform::DiskFile& target,
              platform::Sha256* hash = nullptr);

// Overwrites the slot of every record named entryName in place with the contents of the file
// at sourcePath, when it is no larger than the slot; the rest of the slot keeps its bytes.
// True when at least one non-empty slot took the file. Errors as for ExtractEntry.
bool ReplaceEntry(const std::string& archivePath, const std::string& sourcePath,
                  const std::string& entryName, platform::Disk& disk = platform::HostDisk());
// What writing a file into records came to: how many slots took it, the file's length (when it
// was opened) and the largest slot it was offered.
struct SlotWrites {
  int took = 0;
  std::uint64_t sourceBytes = 0;
  std::uint64_t largestSlot = 0;
};

// As ReplaceEntry, for records found before, into the data file a run holds open for writing,
// from a source file already open.
SlotWrites ReplaceRecords(platform::DiskFile& data, const std::vector<MatchedRecord>& records,
                          platform::DiskFile& source);
// As above, the source file opened at the first record with a non-empty slot.
SlotWrites ReplaceRecords(platform::DiskFile& data, const std::vector<MatchedRecord>& records,
                          const std::string& sourcePath, platform::Disk& disk);

// Writes the whole file at sourcePath into the data file at byteStart and fills the rest of
// slotBytes with zeros: a slot of its own for a file, where the directory will point its entry
// (the data file grows where the slot reaches past its end). The file must fit.
void WriteSlot(platform::DiskFile& data, std::uint64_t byteStart, std::uint64_t slotBytes,
               const std::string& sourcePath, platform::Disk& disk);

// The records named entryName, in directory order.
std::vector<MatchedRecord> FindRecords(const std::string& archivePath, const std::string& entryName,
                                       platform::Disk& disk = platform::HostDisk());
std::vector<MatchedRecord> FindRecords(platform::DiskFile& directory, const std::string& entryName);

}  // namespace sw::archive
