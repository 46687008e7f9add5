// The selected slots sorted for their look-up, and the selected names looked up case folded.
#include "jobs/SelectedNames.h"

namespace sw::jobs {
namespace {

// ASCII letters in lower case, as FoldCase makes them.
char FoldedByte(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

// Call it after the last Add and before Highest or Overlapping. Overlapping walks back from the
// slots that start before its end and stops once no earlier one reaches far enough, which only a
// running maximum can tell: with [0,100), [10,20) and [30,40), a search for [50,60) must pass the
// two short slots to find the first.
void SelectedSlots::Seal() {
  std::sort(slots_.begin(), slots_.end(),
            [](const Slot& a, const Slot& b) { return a.start < b.start; });
  maxEnd_.resize(slots_.size());
  std::uint64_t maxEnd = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    maxEnd = std::max(maxEnd, slots_[i].end);
    maxEnd_[i] = maxEnd;
  }
}

void FoldedNames::Add(std::string_view name, std::size_t plan) {
  if (name.empty()) {
    return;
  }
  std::string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldedByte);
  // A one-byte name gets 0 as its second byte, the key that the last test in MayBegin asks for.
  const std::uint16_t key = Key(folded[0], folded.size() > 1 ? folded[1] : '\0');
  std::vector<Folded>& same = byKey_[key];
  const auto found =
      std::find_if(same.begin(), same.end(), [&](const Folded& f) { return f.text == folded; });
  (found == same.end() ? same.emplace_back(Folded{folded, {}}) : *found).plans.push_back(plan);
  bits_[key / 64] |= std::uint64_t{1} << (key % 64);
}

// A yes may be wrong and needs Find to confirm it. The last test covers a one-byte name followed
// by padding, such as "a" and a blank.
bool FoldedNames::MayBegin(unsigned char first, unsigned char second) const {
  return (first >= 1 && first <= 32) ||
         Has(Key(static_cast<char>(first), static_cast<char>(second))) ||
         (second <= 32 && Has(Key(static_cast<char>(first), '\0')));
}

// The name must not be empty. A later Add may invalidate the returned pointer.
const FoldedNames::Folded* FoldedNames::Find(std::string_view matched) const {
  const auto same = byKey_.find(Key(matched[0], matched.size() > 1 ? matched[1] : '\0'));
  if (same == byKey_.end()) {
    return nullptr;
  }
  for (const Folded& f : same->second) {
    if (f.text.size() == matched.size() &&
        std::equal(matched.begin(), matched.end(), f.text.begin(),
                   [](char c, char folded) { return FoldedByte(c) == folded; })) {
      return &f;
    }
  }
  return nullptr;
}

std::uint16_t FoldedNames::Key(char first, char second) {
  // Without the unsigned casts, a negative char would spread its sign bits over the other byte.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(FoldedByte(first)) << 8U |
                                    static_cast<unsigned char>(FoldedByte(second)));
}

}  // namespace sw::jobs
