// The directory streamed record by record through a bounded buffer, never loaded whole.
#include "archive/DirectoryScan.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "archive/DirRecord.h"
#include "platform/BufferedReader.h"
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

// Hands each 32-byte record of the directory, in place in the reader's buffer, to look, in
// directory order; the directory is streamed, never loaded whole.
template <typename Look>
void ForEachRecordInPlace(platform::DiskFile& file, const Look& look) {
  platform::FileStream directory(file);
  auto remaining = static_cast<std::int64_t>(directory.SizeAtOpen());
  platform::BufferedReader reader(directory, platform::BufferedReader::DefaultBufferSize,
                                  directory.SizeAtOpen());
  while (remaining > 0) {
    const auto left = static_cast<std::uint64_t>(remaining);
    const std::span<const unsigned char> records =
        reader.NextPieces(TDirRecord::Size, (left + TDirRecord::Size - 1) / TDirRecord::Size);
    for (std::size_t at = 0; at < records.size(); at += TDirRecord::Size) {
      look(records.data() + at);
    }
    remaining -= static_cast<std::int64_t>(records.size());
  }
}

TDirRecord DecodeInPlace(const unsigned char* bytes) {
  std::array<unsigned char, TDirRecord::Size> copy{};
  std::memcpy(copy.data(), bytes, copy.size());
  return TDirRecord::Decode(copy);
}

}  // namespace

void ScanDirectory(std::string_view dataPath, std::string_view wanted,
                   const std::function<void(const MatchedRecord&)>& action, platform::Disk& disk) {
  platform::FileStream directory(disk, DirFilePath(dataPath), platform::OpenMode::ReadExisting);
  ScanDirectory(directory.File(), wanted, action);
}

void ScanAllRecords(std::string_view dataPath, const std::function<void(const RecordView&)>& action,
                    platform::Disk& disk) {
  platform::FileStream directory(disk, DirFilePath(dataPath), platform::OpenMode::ReadExisting);
  ScanAllRecords(directory.File(), action);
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
  ForEachRecordInPlace(directory, [&](const unsigned char* bytes) {
    const unsigned char* name = bytes + TDirRecord::NameOffset;
    if (!mayMatch[name[0]] || (name[0] > 32 && (!wantedFits || !StartsWith(name, wanted)))) {
      return;
    }
    const TDirRecord record = DecodeInPlace(bytes);
    const std::string_view nameAsRead = record.NameAsRead();
    if (NameAsMatched(nameAsRead) == wanted) {
      action(MatchedRecord{record.ByteStart(), record.SlotBytes(), std::string(nameAsRead)});
    }
  });
}

void ScanAllRecords(platform::DiskFile& directory,
                    const std::function<void(const RecordView&)>& action) {
  ForEachRecordInPlace(directory, [&](const unsigned char* bytes) {
    const TDirRecord record = DecodeInPlace(bytes);
    action(RecordView{record.ByteStart(), record.SlotBytes(), record.NameAsRead()});
  });
}

void CheckDirectory(std::string_view dataPath, platform::Disk& disk) {
  platform::FileStream directory(disk, DirFilePath(dataPath), platform::OpenMode::ReadExisting);
  CheckDirectory(directory.File());
}

void CheckDirectory(platform::DiskFile& directory) {
  if (directory.Length() % TDirRecord::Size != 0) {
    throw platform::FileError::Damaged(directory.Path(), "Länge kein Vielfaches von 32 Bytes");
  }
}

}  // namespace sw::archive
