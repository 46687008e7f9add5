// Blocks of directory records read on demand, the least recently used one given up first.
#include "archive/DirectoryRows.h"

#include <algorithm>
#include <memory>

#include "platform/FileStream.h"

namespace sw::archive {

DirectoryRows::DirectoryRows(const std::string& dataPath, platform::Disk& disk)
    : directoryPath_(DirFilePath(dataPath)), disk_(disk) {}

std::optional<TDirRecord> DirectoryRows::At(std::uint64_t index) {
  const std::uint64_t first = index - index % RecordsPerBlock;
  auto block = std::find_if(blocks_.begin(), blocks_.end(),
                            [first](const Block& b) { return b.first == first; });
  Block& held = block != blocks_.end() ? *block : Read(first);
  held.used = ++clock_;
  const std::uint64_t at = index - first;
  if (at >= held.records) {
    return std::nullopt;
  }
  std::array<unsigned char, TDirRecord::Size> bytes{};
  std::copy_n(held.bytes.begin() + static_cast<std::ptrdiff_t>(at * TDirRecord::Size),
              TDirRecord::Size, bytes.begin());
  return TDirRecord::Decode(bytes);
}

void DirectoryRows::Forget() {
  blocks_.clear();
}

DirectoryRows::Block& DirectoryRows::Read(std::uint64_t first) {
  Block block;
  block.first = first;
  block.bytes.resize(RecordsPerBlock * TDirRecord::Size);
  {
    const std::unique_ptr<platform::DiskFile> file =
        disk_.Open(directoryPath_, platform::OpenMode::ReadExisting);
    std::size_t read = 0;
    while (read < block.bytes.size()) {
      const std::size_t got = file->ReadAt(first * TDirRecord::Size + read,
                                           block.bytes.data() + read, block.bytes.size() - read);
      if (got == 0) {
        break;
      }
      read += got;
    }
    block.records = read / TDirRecord::Size;
  }
  if (blocks_.size() < BlocksKept) {
    return blocks_.emplace_back(std::move(block));
  }
  Block& oldest = *std::min_element(blocks_.begin(), blocks_.end(),
                                    [](const Block& a, const Block& b) { return a.used < b.used; });
  oldest = std::move(block);
  return oldest;
}

}  // namespace sw::archive
