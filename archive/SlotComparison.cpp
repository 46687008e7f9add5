// Slots compared block by block through one copy buffer, never a whole slot at once.
#include "archive/SlotComparison.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/FileStream.h"

namespace sw::archive {

// Compares the slot lengths first, which needs no file access, then opens the data file once and
// walks the slots in step: at each offset it reads a block of the first slot and holds the same
// block of the others against it. The first difference ends the work.
bool SlotsHoldSameBytes(const std::string& dataPath, std::span<const SlotRange> slots,
                        platform::Disk& disk) {
  // This return also makes slots.front() below valid.
  if (slots.size() < 2) {
    return true;
  }
  const std::uint64_t length = slots.front().bytes;
  if (std::any_of(slots.begin(), slots.end(),
                  [&](const SlotRange& s) { return s.bytes != length; })) {
    return false;
  }
  platform::FileStream data(disk, dataPath, platform::OpenMode::ReadExisting);
  const auto blockSize =
      static_cast<std::size_t>(std::min<std::uint64_t>(length, platform::CopyBlockSize));
  std::vector<unsigned char> first(blockSize);
  std::vector<unsigned char> other(blockSize);
  for (std::uint64_t done = 0; done < length;) {
    const auto block =
        static_cast<std::size_t>(std::min<std::uint64_t>(platform::CopyBlockSize, length - done));
    data.Seek(slots.front().byteStart + done);
    const std::size_t firstRead = data.ReadSome(first.data(), block);
    for (const SlotRange& slot : slots.subspan(1)) {
      if (slot.byteStart == slots.front().byteStart) {
        continue;  // the same bytes
      }
      data.Seek(slot.byteStart + done);
      const std::size_t otherRead = data.ReadSome(other.data(), block);
      // The counts are compared first, so memcmp covers only bytes that both reads delivered; two
      // reads of 0 bytes agree.
      if (otherRead != firstRead || std::memcmp(first.data(), other.data(), firstRead) != 0) {
        return false;
      }
    }
    done += block;
  }
  return true;
}

}  // namespace sw::archive
