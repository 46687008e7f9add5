// Whether several slots of the data file hold the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/Disk.h"

namespace sw::archive {

// A slot of the data file, in bytes.
struct SlotRange {
  std::uint64_t byteStart = 0;
  std::uint64_t bytes = 0;
};

// Whether every slot given holds the same bytes as the first: one copy of it then restores
// them all. Slots of different lengths never do. The data file is read block by block, never
// a whole slot at once; where a slot reaches past the data file's end, what is missing counts
// as a difference only when the others have bytes there. File errors raise platform::FileError.
bool SlotsHoldSameBytes(const std::string& dataPath, std::span<const SlotRange> slots,
                        platform::Disk& disk);

}  // namespace sw::archive
