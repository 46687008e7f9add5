// The selected names of an import and their slots, as the plan's passes over the directory look
// them up: by a record's first name bytes, and by the sectors a record's slot covers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sw::jobs {

// The slots of the selected names, for telling which records of other names overlap them.
class SelectedSlots {
 public:
  void Add(std::uint64_t start, std::uint64_t end, std::size_t plan) {
    slots_.push_back({start, end, plan});
  }
  // Sorts the slots added, for the look-ups below.
  void Seal();
  bool Empty() const { return slots_.empty(); }
  // The span all selected slots lie in: [Lowest(), Highest()).
  std::uint64_t Lowest() const { return slots_.front().start; }
  std::uint64_t Highest() const { return maxEnd_.back(); }
  // Calls hit with the plan index of every selected slot that [start, end) overlaps.
  template <typename Hit>
  void Overlapping(std::uint64_t start, std::uint64_t end, const Hit& hit) const {
    auto i = static_cast<std::size_t>(
        std::lower_bound(slots_.begin(), slots_.end(), end,
                         [](const Slot& s, std::uint64_t value) { return s.start < value; }) -
        slots_.begin());
    while (i > 0 && maxEnd_[i - 1] > start) {
      --i;
      if (slots_[i].end > start) {
        hit(slots_[i].plan);
      }
    }
  }

 private:
  struct Slot {
    std::uint64_t start;
    std::uint64_t end;
    std::size_t plan;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint64_t> maxEnd_;  // the largest end among slots_[0..i]
};

// The selected names, case folded, looked up by the first two bytes of a record's name: a
// record can equal one of them, ignoring case, only when it begins with such a pair, which a
// bit per pair tells at a glance; only then is the rest compared.
class FoldedNames {
 public:
  struct Folded {
    std::string text;                // the name in lower case
    std::vector<std::size_t> plans;  // the plans of the selected names that fold to it
  };

  void Add(std::string_view name, std::size_t plan);

  // Whether a name field that begins with these two bytes may be one of them: it does, or it
  // begins with a blank or control character, which matching trims.
  bool MayBegin(unsigned char first, unsigned char second) const;

  // The folded name that matched equals ignoring case, or null.
  const Folded* Find(std::string_view matched) const;

 private:
  static std::uint16_t Key(char first, char second);
  bool Has(std::uint16_t key) const { return (bits_[key / 64] >> (key % 64) & 1U) != 0; }

  std::array<std::uint64_t, 65536 / 64> bits_{};
  std::unordered_map<std::uint16_t, std::vector<Folded>> byKey_;
};

}  // namespace sw::jobs
