// The overlap mark of a listing: slots that share a sector with another record's slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sw::archive {

// The overlap mark of a listing: a non-empty slot that shares a sector with the non-empty slot
// of another record. That is so exactly when the slot holds a sector that two slots or more
// cover; those sectors, as ranges, are all that is kept.
//
// They are found in passes over the directory in the order of the slots' starts: each pass
// takes the slots of the next starts, about slotsPerPass of them, and carries on from the
// furthest end seen before. The slots of one start are taken all at once, however many there
// are, by their two furthest ends. The memory is one pass's slots, and the ranges covered twice,
// however large the directory.
class ListingSlots {
 public:
  // For a directory of recordCount records, in passes that each hold about slotsPerPass slots.
  ListingSlots(std::uint64_t recordCount, std::size_t slotsPerPass);

  bool NeedsPass() const noexcept { return !done_; }
  // Every record's slot in sectors, in a pass.
  void Look(std::uint32_t start, std::uint32_t length);
  void EndPass();

  // After the passes: whether the slot shares a sector with another record's.
  bool Overlaps(std::uint32_t start, std::uint32_t length) const;

 private:
  struct Slot {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
  };
  struct Range {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
  };

  // The next slot in the order of starts.
  void Sweep(std::uint64_t start, std::uint64_t end);
  // Sectors [start, end) are covered twice (nothing when end <= start).
  void CoveredTwice(std::uint64_t start, std::uint64_t end);

  std::size_t perPass_;
  bool done_ = false;
  std::uint32_t from_ = 0;         // this pass takes the slots that start here or later
  std::uint64_t furthestEnd_ = 0;  // of the slots taken in the passes before
  // The slots that start at from_: how many, and their two furthest ends.
  std::uint64_t atFrom_ = 0;
  std::uint64_t firstEnd_ = 0;
  std::uint64_t secondEnd_ = 0;
  // The perPass_ slots that start after from_ with the lowest starts, as a heap by start.
  std::vector<Slot> next_;
  std::vector<Range> twice_;  // in order, apart from each other
};

}  // namespace sw::archive
