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

// Writes source into one record's slot when it fits, and counts it into writes; the data file
// is opened for writing first, also for an empty slot. sourceAt gives the source file, opened
// on first use.
bool ReplaceRecord(const std::string& archivePath, const MatchedRecord& record,
                   const std::function<platform::DiskFile&()>& sourceAt, platform::Disk& disk,
                   SlotWrites& writes) {
  FileStream data(disk, archivePath, OpenMode::WriteExisting);
  data.Seek(record.byteStart);
  if (record.slotBytes == 0) {
    return false;
  }
  writes.largestSlot = std::max(writes.largestSlot, record.slotBytes);
  FileStream source(sourceAt());
  writes.sourceBytes = source.SizeAtOpen();
  if (writes.sourceBytes > record.slotBytes) {
    return false;
  }
  platform::CopyBytes(source, data, writes.sourceBytes);
  ++writes.took;
  return true;
}

template <typename SourceAt>
SlotWrites ReplaceEach(const std::string& archivePath, const std::vector<MatchedRecord>& records,
                       const SourceAt& sourceAt, platform::Disk& disk) {
  SlotWrites writes;
  for (const MatchedRecord& record : records) {
    ReplaceRecord(archivePath, record, sourceAt, disk, writes);
  }
  return writes;
}

}  // namespace

bool ReplaceEntry(const std::string& archivePath, const std::string& sourcePath,
                  const std::string& entryName, platform::Disk& disk) {
  SlotWrites writes;
  ScanDirectory(
      archivePath, entryName,
      [&](const MatchedRecord& record) {
        std::unique_ptr<platform::DiskFile> source;
        ReplaceRecord(
            archivePath, record,
            [&]() -> platform::DiskFile& {
              source = disk.Open(sourcePath, OpenMode::ReadExisting);
              return *source;
            },
            disk, writes);
      },
      disk);
  return writes.took > 0;
}

SlotWrites ReplaceRecords(const std::string& archivePath, const std::vector<MatchedRecord>& records,
                          platform::DiskFile& source, platform::Disk& disk) {
  const std::function<platform::DiskFile&()> sourceAt = [&]() -> platform::DiskFile& {
    return source;
  };
  return ReplaceEach(archivePath, records, sourceAt, disk);
}

SlotWrites ReplaceRecords(const std::string& archivePath, const std::vector<MatchedRecord>& records,
                          const std::string& sourcePath, platform::Disk& disk) {
  std::unique_ptr<platform::DiskFile> source;
  const std::function<platform::DiskFile&()> sourceAt = [&]() -> platform::DiskFile& {
    if (!source) {
      source = disk.Open(sourcePath, OpenMode::ReadExisting);
    }
    return *source;
  };
  return ReplaceEach(archivePath, records, sourceAt, disk);
}

void WriteSlot(const std::string& archivePath, std::uint64_t byteStart, std::uint64_t slotBytes,
               const std::string& sourcePath, platform::Disk& disk) {
  FileStream data(disk, archivePath, OpenMode::WriteExisting);
  FileStream source(disk, sourcePath, OpenMode::ReadExisting);
  if (source.SizeAtOpen() > slotBytes) {
    throw platform::FileError(platform::FileOp::Read, source.Path(),
                              "größer geworden, seit das Archiv geplant wurde");
  }
  data.Seek(byteStart);
  platform::CopyBytes(source, data, source.SizeAtOpen());
  const std::vector<char> zeros(static_cast<std::size_t>(
      std::min<std::uint64_t>(slotBytes - source.SizeAtOpen(), platform::CopyBlockSize)));
  for (std::uint64_t left = slotBytes - source.SizeAtOpen(); left > 0;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
    data.WriteAll(zeros.data(), n);
    left -= n;
  }
}

}  // namespace sw::archive
