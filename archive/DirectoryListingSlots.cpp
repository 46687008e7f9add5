// The listing's overlap mark found in passes over the slots in the order of their starts.
#include "archive/DirectoryListingSlots.h"

#include <algorithm>

namespace sw::archive {

ListingSlots::ListingSlots(std::uint64_t recordCount, std::size_t slotsPerPass)
    : perPass_(std::max<std::size_t>(slotsPerPass, 1)) {
  next_.reserve(std::min<std::uint64_t>(recordCount, perPass_));
}

void ListingSlots::Look(std::uint32_t start, std::uint32_t length) {
  if (length == 0 || start < from_) {
    return;
  }
  const std::uint64_t end = std::uint64_t{start} + length;
  if (start == from_) {
    ++atFrom_;
    if (end > firstEnd_) {
      secondEnd_ = firstEnd_;
      firstEnd_ = end;
    } else if (end > secondEnd_) {
      secondEnd_ = end;
    }
    return;
  }
  const auto byStart = [](const Slot& a, const Slot& b) { return a.start < b.start; };
  if (next_.size() < perPass_) {
    next_.push_back({start, length});
    std::push_heap(next_.begin(), next_.end(), byStart);
  } else if (start < next_.front().start) {
    std::pop_heap(next_.begin(), next_.end(), byStart);
    next_.back() = {start, length};
    std::push_heap(next_.begin(), next_.end(), byStart);
  }
}

void ListingSlots::EndPass() {
  if (atFrom_ > 0) {
    // Slots of one start cover it twice up to their second furthest end, and up to the
    // furthest end before them as far as their own furthest end reaches.
    CoveredTwice(from_, std::max(std::min(furthestEnd_, firstEnd_), atFrom_ > 1 ? secondEnd_ : 0));
    furthestEnd_ = std::max(furthestEnd_, firstEnd_);
  }
  // A heap that is not full holds every slot that starts after from_. A full one holds every
  // slot that starts before its highest start, but perhaps not all of that start: the next
  // pass begins there.
  const bool all = next_.size() < perPass_;
  const std::uint32_t until = all ? 0 : next_.front().start;
  std::sort_heap(next_.begin(), next_.end(),
                 [](const Slot& a, const Slot& b) { return a.start < b.start; });
  for (const Slot& slot : next_) {
    if (!all && slot.start >= until) {
      break;
    }
    Sweep(slot.start, std::uint64_t{slot.start} + slot.length);
  }
  next_.clear();
  atFrom_ = 0;
  firstEnd_ = 0;
  secondEnd_ = 0;
  if (all) {
    done_ = true;
    next_.shrink_to_fit();
  } else {
    from_ = until;
  }
}

bool ListingSlots::Overlaps(std::uint32_t start, std::uint32_t length) const {
  if (length == 0) {
    return false;
  }
  const std::uint64_t end = std::uint64_t{start} + length;
  const auto found = std::partition_point(twice_.begin(), twice_.end(),
                                          [&](const Range& range) { return range.end <= start; });
  return found != twice_.end() && found->start < end;
}

void ListingSlots::Sweep(std::uint64_t start, std::uint64_t end) {
  // In the order of starts, a slot shares its sectors up to the furthest end before it.
  CoveredTwice(start, std::min(furthestEnd_, end));
  furthestEnd_ = std::max(furthestEnd_, end);
}

void ListingSlots::CoveredTwice(std::uint64_t start, std::uint64_t end) {
  if (end <= start) {
    return;
  }
  // Ranges come in the order of their starts.
  if (!twice_.empty() && start <= twice_.back().end) {
    twice_.back().end = std::max(twice_.back().end, end);
  } else {
    twice_.push_back({start, end});
  }
}

}  // namespace sw::archive
