// The write side of the entry operations: a file written into an entry's slots in place.

#include <algorithm>
#include <memory>
#include <vector>

#include "archive/EntryOperations.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"

namespace sw::archive {
namespace {

using platform::FileStream;
using platform::OpenMode;

// Writes source into one record's slot of data when it fits, and counts it into writes.
// sourceAt gives the source file, opened on first use.
bool ReplaceRecord(platform::DiskFile& data, const MatchedRecord& record,
                   const std::function<platform::DiskFile&()>& sourceAt, SlotWrites& writes) {
  if (record.slotBytes == 0) {
    return false;
  }
  writes.largestSlot = std::max(writes.largestSlot, record.slotBytes);
  FileStream source(sourceAt());
  writes.sourceBytes = source.SizeAtOpen();
  if (writes.sourceBytes > record.slotBytes) {
    return false;
  }
  FileStream slot(data);
  slot.Seek(record.byteStart);
  platform::CopyBytes(source, slot, writes.sourceBytes);
  ++writes.took;
  return true;
}

SlotWrites ReplaceEach(platform::DiskFile& data, const std::vector<MatchedRecord>& records,
                       const std::function<platform::DiskFile&()>& sourceAt) {
  SlotWrites writes;
  for (const MatchedRecord& record : records) {
    ReplaceRecord(data, record, sourceAt, writes);
  }
  return writes;
}

}  // namespace

bool ReplaceEntry(const std::string& archivePath, const std::string& sourcePath,
                  const std::string& entryName, platform::Disk& disk) {
  // Opened for writing first, so that an archive that may not be written fails also where
  // every slot of the name is empty.
  const std::unique_ptr<platform::DiskFile> data = disk.Open(archivePath, OpenMode::WriteExisting);
  SlotWrites writes;
  ScanDirectory(
      archivePath, entryName,
      [&](const MatchedRecord& record) {
        std::unique_ptr<platform::DiskFile> source;
        ReplaceRecord(
            *data, record,
            [&]() -> platform::DiskFile& {
              source = disk.Open(sourcePath, OpenMode::ReadExisting);
              return *source;
            },
            writes);
      },
      disk);
  return writes.took > 0;
}

SlotWrites ReplaceRecords(platform::DiskFile& data, const std::vector<MatchedRecord>& records,
                          platform::DiskFile& source) {
  return ReplaceEach(data, records, [&]() -> platform::DiskFile& { return source; });
}

SlotWrites ReplaceRecords(platform::DiskFile& data, const std::vector<MatchedRecord>& records,
                          const std::string& sourcePath, platform::Disk& disk) {
  std::unique_ptr<platform::DiskFile> source;
  return ReplaceEach(data, records, [&]() -> platform::DiskFile& {
    if (!source) {
      source = disk.Open(sourcePath, OpenMode::ReadExisting);
    }
    return *source;
  });
}

void WriteSlot(platform::DiskFile& data, std::uint64_t byteStart, std::uint64_t slotBytes,
               const std::string& sourcePath, platform::Disk& disk) {
  FileStream slot(data);
  FileStream source(disk, sourcePath, OpenMode::ReadExisting);
  if (source.SizeAtOpen() > slotBytes) {
    throw platform::FileError(platform::FileOp::Read, source.Path(),
                              "größer geworden, seit das Archiv geplant wurde");
  }
  slot.Seek(byteStart);
  platform::CopyBytes(source, slot, source.SizeAtOpen());
  const std::vector<char> zeros(static_cast<std::size_t>(
      std::min<std::uint64_t>(slotBytes - source.SizeAtOpen(), platform::CopyBlockSize)));
  for (std::uint64_t left = slotBytes - source.SizeAtOpen(); left > 0;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
    slot.WriteAll(zeros.data(), n);
    left -= n;
  }
}

}  // namespace sw::archive
