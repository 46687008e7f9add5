// The rules of growing an archive: the 4 GiB limit, the guard records' names, and the free
// sectors past the data file's length when the set began.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sw::jobs {

// The game reads slots with 32-bit byte offsets: no slot may end past this.
inline constexpr std::uint64_t LargestArchiveBytes = std::uint64_t{1} << 32U;

// The names of the guard records a moved entry gets, one at its old slot and one of no length
// right after it: names the game never streams (the dot within the first 20 characters, an
// extension no model, texture, collision or animation file has), numbered to be unique.
std::string GuardName(std::uint64_t number);
// The number of a guard name; nothing for any other name.
std::optional<std::uint64_t> GuardNumber(std::string_view name);

// The sectors past the data file's length when the set was begun, as far as records use them:
// the first gap large enough is given out, and past the last used sector the data file grows.
class TailSpace {
 public:
  explicit TailSpace(std::uint64_t startBytes);
  // Sectors [start, start + sectors) that a record uses.
  void Use(std::uint64_t start, std::uint64_t sectors);
  // The first sector of the first free run of sectors (then to be used, or left free).
  std::uint64_t Find(std::uint64_t sectors) const;

 private:
  std::uint64_t first_;                                        // the first sector past the start
  std::vector<std::pair<std::uint64_t, std::uint64_t>> used_;  // [start, end), by start
};

}  // namespace sw::jobs
