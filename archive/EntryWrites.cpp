// The write side of the entry operations: a file written into an entry's slots in place.

#include <memory>

#include "archive/EntryOperations.h"
#include "platform/FileStream.h"

namespace sw::archive {
namespace {

using platform::FileStream;
using platform::OpenMode;

// Writes source into one record's slot when it fits; the data file is opened for writing
// first, also for an empty slot. sourceAt gives the source file, opened on first use.
bool ReplaceRecord(const std::string& archivePath, const MatchedRecord& record,
                   const std::function<platform::DiskFile&()>& sourceAt, platform::Disk& disk) {
  FileStream data(disk, archivePath, OpenMode::WriteExisting);
  data.Seek(record.byteStart);
  if (record.slotBytes == 0) {
    return false;
  }
  FileStream source(sourceAt());
  const std::uint64_t sourceBytes = source.SizeAtOpen();
  if (sourceBytes > record.slotBytes) {
    return false;
  }
  platform::CopyBytes(source, data, sourceBytes);
  return true;
}

}  // namespace

bool ReplaceEntry(const std::string& archivePath, const std::string& sourcePath,
                  const std::string& entryName, platform::Disk& disk) {
  bool result = false;
  ScanDirectory(
      archivePath, entryName,
      [&](const MatchedRecord& record) {
        std::unique_ptr<platform::DiskFile> source;
        const bool took = ReplaceRecord(
            archivePath, record,
            [&]() -> platform::DiskFile& {
              source = disk.Open(sourcePath, OpenMode::ReadExisting);
              return *source;
            },
            disk);
        result = took || result;
      },
      disk);
  return result;
}

bool ReplaceRecords(const std::string& archivePath, const std::vector<MatchedRecord>& records,
                    platform::DiskFile& source, platform::Disk& disk) {
  bool result = false;
  for (const MatchedRecord& record : records) {
    const bool took = ReplaceRecord(
        archivePath, record, [&]() -> platform::DiskFile& { return source; }, disk);
    result = took || result;
  }
  return result;
}

bool ReplaceRecords(const std::string& archivePath, const std::vector<MatchedRecord>& records,
                    const std::string& sourcePath, platform::Disk& disk) {
  std::unique_ptr<platform::DiskFile> source;
  bool result = false;
  for (const MatchedRecord& record : records) {
    const bool took = ReplaceRecord(
        archivePath, record,
        [&]() -> platform::DiskFile& {
          if (!source) {
            source = disk.Open(sourcePath, OpenMode::ReadExisting);
          }
          return *source;
        },
        disk);
    result = took || result;
  }
  return result;
}

}  // namespace sw::archive
