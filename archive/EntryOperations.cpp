/*
 * Copies entries out of an archive's data file and overwrites them in place, one matched record at
 * a time. Functions given an entry name let ScanDirectory find the records and do their work
 * inside its callback; ReplaceRecords and CopySlot take records found earlier, such as those from
 * FindRecords, and read no directory. Copies out end in CopyFromOpenData and overwrites in
 * ReplaceRecord. The data file is opened anew for each record, so no file position carries over
 * from one to the next.
 */
#include "archive/EntryOperations.h"

#include <memory>

#include "archive/DirRecord.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/PathRules.h"

namespace sw::archive {

using platform::FileStream;
using platform::OpenMode;

namespace {

// Writes source into one record's slot when it fits; the data file is opened for writing
// first, also for an empty slot. sourceAt gives the source file, opened on first use.
bool ReplaceRecord(const std::string& archivePath, const MatchedRecord& record,
                   const std::function<platform::DiskFile&()>& sourceAt) {
  FileStream data(archivePath, OpenMode::WriteExisting);
  data.Seek(record.byteStart);
  if (record.slotBytes == 0) {
    return false;
  }
  FileStream source(sourceAt());
  const std::uint64_t sourceBytes = source.SizeAtOpen();
  // A file exactly as large as the slot still fits. A larger one is refused before a byte is
  // written, so the slot keeps its old contents.
  if (sourceBytes > record.slotBytes) {
    return false;
  }
  // Only the source's own bytes are written: 3000 bytes into a 4096-byte slot leave the last 1096
  // bytes as they were.
  platform::CopyBytes(source, data, sourceBytes);
  return true;
}

void CopyFromOpenData(FileStream& data, const MatchedRecord& record, platform::DiskFile& target,
                      platform::Sha256* hash = nullptr) {
  data.Seek(record.byteStart);
  FileStream out(target);
  platform::CopyBytes(data, out, record.slotBytes, hash);
}

}  // namespace

bool ExtractEntry(const std::string& archivePath, const std::string& entryName,
                  const std::string& targetFolder) {
  std::unique_ptr<platform::DiskFile> target;
  return ExtractEntry(archivePath, entryName, targetFolder,
                      [&](const std::string& path) -> platform::DiskFile& {
                        // Lets go of the previous record's file before the next is created; the
                        // assignment alone would open first and release after, and two records of
                        // one name share one path.
                        target.reset();
                        target = platform::TheDisk().Open(path, OpenMode::CreateReadWrite);
                        return *target;
                      });
}

bool ExtractEntry(const std::string& archivePath, const std::string& entryName,
                  const std::string& targetFolder, const TargetOpener& openTarget) {
  bool result = false;
  ScanDirectory(archivePath, entryName, [&](const MatchedRecord& record) {
    // Opened ahead of the empty-slot check, so an archive that cannot be opened raises an error
    // even where there is nothing to copy.
    FileStream data(archivePath, OpenMode::ReadExisting);
    if (record.slotBytes == 0) {
      return;
    }
    const platform::PathRules& rules = platform::PathRules::Host();
    const std::string targetName = TargetName(record.nameAsRead);
    const std::string targetPath = rules.Join(targetFolder, targetName);
    // A directory is outside input: its names must not lead the copy out of the folder.
    if (!rules.IsPlainFileName(targetName)) {
      throw platform::FileError(platform::FileOp::Create, targetPath,
                                "kein gültiger Dateiname im Archiv");
    }
    CopyFromOpenData(data, record, openTarget(targetPath));
    result = true;
  });
  return result;
}

void CopySlot(const std::string& archivePath, const MatchedRecord& record,
              platform::DiskFile& target, platform::Sha256* hash) {
  FileStream data(archivePath, OpenMode::ReadExisting);
  CopyFromOpenData(data, record, target, hash);
}

bool ReplaceEntry(const std::string& archivePath, const std::string& sourcePath,
                  const std::string& entryName) {
  bool result = false;
  ScanDirectory(archivePath, entryName, [&](const MatchedRecord& record) {
    // Lives for one record, so each non-empty slot opens the source file anew and lets go of it
    // before the scan goes on.
    std::unique_ptr<platform::DiskFile> source;
    const bool took = ReplaceRecord(archivePath, record, [&]() -> platform::DiskFile& {
      source = platform::TheDisk().Open(sourcePath, OpenMode::ReadExisting);
      return *source;
    });
    // ReplaceRecord has already run into took, so an earlier success never skips a later record;
    // result || ReplaceRecord(...) would stop writing after the first slot that took the file.
    result = took || result;
  });
  return result;
}

bool ReplaceRecords(const std::string& archivePath, const std::vector<MatchedRecord>& records,
                    platform::DiskFile& source) {
  bool result = false;
  for (const MatchedRecord& record : records) {
    const bool took =
        ReplaceRecord(archivePath, record, [&]() -> platform::DiskFile& { return source; });
    result = took || result;
  }
  return result;
}

bool ReplaceRecords(const std::string& archivePath, const std::vector<MatchedRecord>& records,
                    const std::string& sourcePath) {
  std::unique_ptr<platform::DiskFile> source;
  bool result = false;
  for (const MatchedRecord& record : records) {
    const bool took = ReplaceRecord(archivePath, record, [&]() -> platform::DiskFile& {
      // Reached only for a non-empty slot, so a list of empty slots never opens sourcePath, and
      // later records reuse the one open file.
      if (!source) {
        source = platform::TheDisk().Open(sourcePath, OpenMode::ReadExisting);
      }
      return *source;
    });
    result = took || result;
  }
  return result;
}

std::vector<MatchedRecord> FindRecords(const std::string& archivePath,
                                       const std::string& entryName) {
  // Stays open until the overload below has read the whole directory through it.
  FileStream directory(DirFilePath(archivePath), OpenMode::ReadExisting);
  return FindRecords(directory.File(), entryName);
}

std::vector<MatchedRecord> FindRecords(platform::DiskFile& directory,
                                       const std::string& entryName) {
  std::vector<MatchedRecord> records;
  ScanDirectory(directory, entryName,
                [&](const MatchedRecord& record) { records.push_back(record); });
  return records;
}

}  // namespace sw::archive
