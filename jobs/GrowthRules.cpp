// Guard record names and the free sectors past the data file's length when the set began.
#include "jobs/GrowthRules.h"

#include <algorithm>
#include <charconv>

#include "archive/DirRecord.h"

namespace sw::jobs {
namespace {

constexpr std::string_view GuardPrefix = "swgap";
constexpr std::string_view GuardExtension = ".swg";
constexpr int GuardDigits = 6;

}  // namespace

std::string GuardName(std::uint64_t number) {
  std::string digits = std::to_string(number);
  // Pads short numbers only: 7 gives swgap000007.swg, while 1234567 keeps all seven digits.
  if (digits.size() < GuardDigits) {
    digits.insert(0, GuardDigits - digits.size(), '0');
  }
  return std::string(GuardPrefix) + digits + std::string(GuardExtension);
}

std::optional<std::uint64_t> GuardNumber(std::string_view name) {
  if (!name.starts_with(GuardPrefix) || !name.ends_with(GuardExtension)) {
    return std::nullopt;
  }
  // The length cannot wrap below zero: prefix and extension share no characters, so a name passing
  // both tests has at least nine.
  const std::string_view digits =
      name.substr(GuardPrefix.size(), name.size() - GuardPrefix.size() - GuardExtension.size());
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars stops at the first non-digit, so the end check turns down "12x"; a number past 64
  // bits sets error.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return number;
}

TailSpace::TailSpace(std::uint64_t startBytes) : first_(archive::SectorsOf(startBytes)) {}

void TailSpace::Use(std::uint64_t start, std::uint64_t sectors) {
  if (sectors == 0 || start + sectors <= first_) {
    return;
  }
  // Clipped to the tail: with first_ 100, Use(90, 20) keeps [100, 110). Find needs the runs sorted
  // by start.
  const std::pair<std::uint64_t, std::uint64_t> run{std::max(start, first_), start + sectors};
  used_.insert(std::upper_bound(used_.begin(), used_.end(), run), run);
}

std::uint64_t TailSpace::Find(std::uint64_t sectors) const {
  std::uint64_t at = first_;
  for (const auto& [start, end] : used_) {
    if (start >= at + sectors) {
      break;
    }
    // Runs may overlap, so a shorter one inside an earlier one must not move at back. With first_
    // 100 and runs [100, 110) and [115, 120), Find(5) gives 110 and Find(6) gives 120.
    at = std::max(at, end);
  }
  return at;
}

}  // namespace sw::jobs
