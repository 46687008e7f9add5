// The directory streamed record by record through a bounded buffer, never loaded whole.
#include "archive/DirectoryScan.h"

#include <array>
#include <cstdint>

#include "archive/DirRecord.h"
#include "archive/RecordWalk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"

namespace sw::archive {
namespace {

// Compared in line: most look-alikes differ within a byte or two.
bool StartsWith(const unsigned char* field, std::string_view wanted) {
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (field[i] != static_cast<unsigned char>(wanted[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ScanDirectory(std::string_view dataPath, std::string_view wanted,
                   const std::function<void(const MatchedRecord&)>& action, platform::Disk& disk) {
  platform::FileStream directory(disk, DirFilePath(dataPath), platform::OpenMode::ReadExisting);
  ScanDirectory(directory.File(), wanted, action);
}

void ScanDirectory(platform::DiskFile& directory, std::string_view wanted,
                   const std::function<void(const MatchedRecord&)>& action) {
  // Nearly every record of a large directory is told apart from the wanted name by the first
  // byte of its name, looked at in place; only the others are decoded and compared in full. A
  // record can match only when its name starts with a blank or control character (trimmed
  // away), or with the wanted name itself; an empty wanted name matches only names that trim to
  // nothing, whose first byte is NUL or trimmed.
  std::array<bool, 256> mayMatch{};
  mayMatch[wanted.empty() ? 0 : static_cast<unsigned char>(wanted.front())] = true;
  for (unsigned char c = 1; c <= 32; ++c) {
    mayMatch[c] = true;
  }
  const bool wantedFits = wanted.size() <= TDirRecord::NameSize;
  WalkRecords(directory, [&](const RecordInPlace& record) {
    const unsigned char* name = record.Bytes() + TDirRecord::NameOffset;
    if (!mayMatch[name[0]] || (name[0] > 32 && (!wantedFits || !StartsWith(name, wanted)))) {
      return;
    }
    const std::string_view nameAsRead = record.NameAsRead();
    if (NameAsMatched(nameAsRead) == wanted) {
      action(MatchedRecord{record.ByteStart(), record.SlotBytes(), std::string(nameAsRead),
                           record.Index()});
    }
  });
}

void ScanAllRecords(platform::DiskFile& directory,
                    const std::function<void(const RecordView&)>& action) {
  WalkRecords(directory, [&](const RecordInPlace& record) {
    action(RecordView{record.ByteStart(), record.SlotBytes(), record.NameAsRead()});
  });
}

void CheckDirectory(platform::DiskFile& directory) {
  if (directory.Length() % TDirRecord::Size != 0) {
    throw platform::FileError::Damaged(directory.Path(), "Länge kein Vielfaches von 32 Bytes");
  }
}

}  // namespace sw::archive
