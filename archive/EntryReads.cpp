// The read side of the entry operations: an entry's slot copied out, and its records found.

#include <memory>

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/PathRules.h"

namespace sw::archive {
namespace {

using platform::FileStream;
using platform::OpenMode;

// Copies the slot in full, whatever the length of the file once put there: 3000 bytes in a
// 4096-byte slot come out as 4096 bytes, and a hash, where given, covers all of them.
void CopyFromOpenData(FileStream& data, const MatchedRecord& record, platform::DiskFile& target,
                      platform::Sha256* hash = nullptr) {
  data.Seek(record.byteStart);
  FileStream out(target);
  platform::CopyBytes(data, out, record.slotBytes, hash);
}

}  // namespace

bool ExtractEntry(const std::string& archivePath, const std::string& entryName,
                  const std::string& targetFolder, platform::Disk& disk) {
  std::unique_ptr<platform::DiskFile> target;
  // One disk serves the scan, the data file and the targets; leaving it out of this call would
  // silently fall back to the host's own.
  return ExtractEntry(
      archivePath, entryName, targetFolder,
      [&](const std::string& path) -> platform::DiskFile& {
        target.reset();
        target = disk.Open(path, OpenMode::CreateReadWrite);
        return *target;
      },
      disk);
}

bool ExtractEntry(const std::string& archivePath, const std::string& entryName,
                  const std::string& targetFolder, const TargetOpener& openTarget,
                  platform::Disk& disk) {
  bool result = false;
  ScanDirectory(
      archivePath, entryName,
      [&](const MatchedRecord& record) {
        FileStream data(disk, archivePath, OpenMode::ReadExisting);
        // The return ends only this record's turn: the scan goes on, and result keeps what earlier
        // records made it.
        if (record.slotBytes == 0) {
          return;
        }
        const platform::PathRules& rules = platform::PathRules::Host();
        const std::string targetName = TargetName(record.nameAsRead);
        // Joined before the name check so that the error can name the path; the file itself is not
        // asked for until openTarget runs.
        const std::string targetPath = rules.Join(targetFolder, targetName);
        // A directory is outside input: its names must not lead the copy out of the folder.
        if (!rules.IsPlainFileName(targetName)) {
          throw platform::FileError(platform::FileOp::Create, targetPath,
                                    "kein gültiger Dateiname im Archiv");
        }
        CopyFromOpenData(data, record, openTarget(targetPath));
        // Reached only when the copy did not throw. One refused name ends the whole extraction,
        // and nothing here removes copies already made.
        result = true;
      },
      disk);
  return result;
}

void CopySlot(platform::DiskFile& data, const MatchedRecord& record, platform::DiskFile& target,
              platform::Sha256* hash) {
  FileStream slots(data);
  CopyFromOpenData(slots, record, target, hash);
}

std::vector<MatchedRecord> FindRecords(const std::string& archivePath, const std::string& entryName,
                                       platform::Disk& disk) {
  FileStream directory(disk, DirFilePath(archivePath), OpenMode::ReadExisting);
  return FindRecords(directory.File(), entryName);
}

std::vector<MatchedRecord> FindRecords(platform::DiskFile& directory,
                                       const std::string& entryName) {
  std::vector<MatchedRecord> records;
  // Each record is copied into the list, so the list outlives the scan; no match leaves it empty,
  // which is no error here.
  ScanDirectory(directory, entryName,
                [&](const MatchedRecord& record) { records.push_back(record); });
  return records;
}

}  // namespace sw::archive
