// The records of a directory read by their places when they are asked for, a block at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/DirRecord.h"
#include "platform/Disk.h"

namespace sw::archive {

// The records of the directory of a data file, read by their places when they are asked for: a
// block of records around the one asked for is read and kept, and only a few blocks are kept.
// The directory file is open only while a block is read, so that it is never held between two
// reads.
class DirectoryRows {
 public:
  static constexpr std::size_t RecordsPerBlock = 256;
  static constexpr std::size_t BlocksKept = 16;

  explicit DirectoryRows(const std::string& dataPath, platform::Disk& disk = platform::HostDisk());

  // The record at place index, or nothing where the directory as it is now has none. File
  // errors raise a platform::FileError naming the directory; what was kept stays.
  std::optional<TDirRecord> At(std::uint64_t index);
  // Forgets every block kept, so that the next reads see the directory as it is then.
  void Forget();

 private:
  struct Block {
    std::uint64_t first = 0;  // the place of its first record
    std::size_t records = 0;  // how many it holds (fewer at the directory's end)
    std::uint64_t used = 0;   // when it was last asked for
    std::vector<unsigned char> bytes;
  };

  Block& Read(std::uint64_t first);

  std::string directoryPath_;
  platform::Disk& disk_;
  std::vector<Block> blocks_;
  std::uint64_t clock_ = 0;
};

}  // namespace sw::archive
