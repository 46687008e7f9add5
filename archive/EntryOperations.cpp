#include "archive/EntryOperations.h"

#include "archive/DirRecord.h"
#include "archive/DirectoryScan.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/PathRules.h"

namespace sw::archive {

using platform::FileStream;
using platform::OpenMode;

bool ExtractEntry(const std::string& archivePath, const std::string& entryName,
                  const std::string& targetFolder) {
  std::vector<std::string> writtenNames;
  return ExtractEntry(archivePath, entryName, targetFolder, writtenNames);
}

bool ExtractEntry(const std::string& archivePath, const std::string& entryName,
                  const std::string& targetFolder, std::vector<std::string>& writtenNames) {
  bool result = false;
  ScanDirectory(archivePath, entryName, [&](const MatchedRecord& record) {
    FileStream data(archivePath, OpenMode::ReadExisting);
    data.Seek(record.byteStart);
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
    FileStream target(targetPath, OpenMode::CreateReadWrite);
    platform::CopyBytes(data, target, record.slotBytes);
    writtenNames.push_back(targetName);
    result = true;
  });
  return result;
}

bool ReplaceEntry(const std::string& archivePath, const std::string& sourcePath,
                  const std::string& entryName) {
  bool result = false;
  ScanDirectory(archivePath, entryName, [&](const MatchedRecord& record) {
    FileStream data(archivePath, OpenMode::WriteExisting);
    data.Seek(record.byteStart);
    if (record.slotBytes == 0) {
      return;
    }
    FileStream source(sourcePath, OpenMode::ReadExisting);
    const std::uint64_t sourceBytes = source.SizeAtOpen();
    if (sourceBytes <= record.slotBytes) {
      platform::CopyBytes(source, data, sourceBytes);
      result = true;
    }
  });
  return result;
}

}  // namespace sw::archive
