#include "archive/DirectoryScan.h"

#include <array>
#include <cstdint>

#include "archive/DirRecord.h"
#include "platform/BufferedReader.h"
#include "platform/FileStream.h"

namespace sw::archive {

void ScanDirectory(std::string_view dataPath, std::string_view wanted,
                   const std::function<void(const MatchedRecord&)>& action) {
  platform::FileStream directory(DirFilePath(dataPath), platform::OpenMode::ReadExisting);
  platform::BufferedReader reader(directory);
  auto remaining = static_cast<std::int64_t>(directory.Size());
  std::array<unsigned char, TDirRecord::Size> bytes{};
  while (remaining > 0) {
    reader.ReadExact(bytes.data(), bytes.size());
    const TDirRecord record = TDirRecord::Decode(bytes);
    const std::string_view nameAsRead = record.NameAsRead();
    if (NameAsMatched(nameAsRead) == wanted) {
      action(MatchedRecord{record.ByteStart(), record.SlotBytes(), std::string(nameAsRead)});
    }
    remaining -= static_cast<std::int64_t>(TDirRecord::Size);
  }
}

}  // namespace sw::archive
