// The listing's name marks found in passes, each over one share of the names.
#include "archive/DirectoryListingNames.h"

#include <algorithm>
#include <cstring>

namespace sw::archive {
namespace {

using Key = std::array<char, TDirRecord::NameSize>;

// The name's 24 bytes as three words with ASCII capitals made small, eight bytes at a time:
// a byte gets 0x20 when its low seven bits are 'A' to 'Z' and its high bit is clear.
using Words = std::array<std::uint64_t, 3>;
static_assert(sizeof(Words) == sizeof(Key));

Words FoldedWords(const Key& name) noexcept {
  constexpr std::uint64_t Ones = 0x0101010101010101U;
  constexpr std::uint64_t High = 0x8080808080808080U;
  Words words{};
  std::memcpy(words.data(), name.data(), name.size());
  for (std::uint64_t& w : words) {
    const std::uint64_t low = w & ~High;
    const std::uint64_t fromA = low + (0x80 - 'A') * Ones;      // high bit: at least 'A'
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * Ones;  // high bit: past 'Z'
    w |= (fromA & ~pastZ & ~w & High) >> 2U;
  }
  return words;
}

Words RawWords(const Key& name) noexcept {
  Words words{};
  std::memcpy(words.data(), name.data(), name.size());
  return words;
}

// Mixed from every byte, so that the share, the hash modulo the number of shares, depends on
// all of them.
std::uint64_t HashOf(const Words& folded) noexcept {
  std::uint64_t hash = 0x9e3779b97f4a7c15U;
  for (const std::uint64_t w : folded) {
    hash = (hash ^ w) * 0xff51afd7ed558ccdU;
    hash ^= hash >> 32U;
  }
  return hash;
}

// Names equal but for case next to each other (by the hash of the folded name first, which
// they share), and equal names next to each other among them. The order itself means nothing.
template <class Held>
bool FoldedBefore(const Held& a, const Held& b) noexcept {
  if (a.hash != b.hash) {
    return a.hash < b.hash;
  }
  const Words foldedA = FoldedWords(a.name);
  const Words foldedB = FoldedWords(b.name);
  return foldedA != foldedB ? foldedA < foldedB : RawWords(a.name) < RawWords(b.name);
}

bool SameFolded(const Key& a, const Key& b) noexcept {
  return FoldedWords(a) == FoldedWords(b);
}

}  // namespace

ListingNames::ListingNames(std::uint64_t recordCount, std::size_t namesPerPass) {
  const std::uint64_t perPass = std::max<std::size_t>(namesPerPass, 1);
  shares_ = std::max<std::uint64_t>((recordCount + perPass - 1) / perPass, 1);
  // Room for a share somewhat larger than the average: the hash spreads names evenly, and a
  // share grows past this only when that many of its names differ.
  const std::uint64_t perShare = (recordCount + shares_ - 1) / shares_;
  held_.reserve(std::min<std::uint64_t>(recordCount, perShare + perShare / 8 + 16));
}

void ListingNames::Look(std::string_view matched) {
  const Key key = KeyOf(matched);
  const std::uint64_t hash = HashOf(FoldedWords(key));
  if (hash % shares_ != share_) {
    return;
  }
  if (held_.size() == held_.capacity()) {
    Merge();
    if (held_.size() >= held_.capacity() / 2) {
      held_.reserve(std::max<std::size_t>(2 * held_.capacity(), 16));
    }
  }
  held_.push_back({key, static_cast<std::uint32_t>(hash >> 32U), 1});
}

void ListingNames::EndPass() {
  Merge();
  for (std::size_t first = 0; first < held_.size();) {
    std::size_t end = first + 1;
    while (end < held_.size() && held_[first].hash == held_[end].hash &&
           SameFolded(held_[first].name, held_[end].name)) {
      ++end;
    }
    // Held once each, so names that fold alike are spelt differently.
    const bool caseTwins = end - first > 1;
    for (std::size_t i = first; i < end; ++i) {
      if (held_[i].count > 1 || caseTwins) {
        marked_.push_back({held_[i].name, {held_[i].count > 1, caseTwins}});
      }
    }
    first = end;
  }
  held_.clear();
  if (++share_ == shares_) {
    held_.shrink_to_fit();
    std::sort(marked_.begin(), marked_.end(),
              [](const Marked& a, const Marked& b) { return a.name < b.name; });
  }
}

ListingNames::Marks ListingNames::Of(std::string_view matched) const {
  if (marked_.empty()) {
    return {};
  }
  const Key key = KeyOf(matched);
  const auto found = std::lower_bound(
      marked_.begin(), marked_.end(), key,
      [](const Marked& marked, const Key& wanted) { return marked.name < wanted; });
  return found != marked_.end() && found->name == key ? found->marks : Marks{};
}

ListingNames::Key ListingNames::KeyOf(std::string_view matched) noexcept {
  Key key{};
  std::copy_n(matched.begin(), std::min(matched.size(), key.size()), key.begin());
  return key;
}

void ListingNames::Merge() {
  std::sort(held_.begin(), held_.end(),
            [](const Held& a, const Held& b) { return FoldedBefore(a, b); });
  std::size_t kept = 0;
  for (const Held& name : held_) {
    if (kept > 0 && held_[kept - 1].name == name.name) {
      held_[kept - 1].count = 2;
    } else {
      held_[kept++] = name;
    }
  }
  held_.resize(kept);
}

}  // namespace sw::archive
