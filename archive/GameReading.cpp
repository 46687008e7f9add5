// The archive read as the game reads it, and each trip it would meet.
#include "archive/GameReading.h"

#include <array>
#include <optional>
#include <unordered_map>

#include "archive/DirRecord.h"
#include "archive/DirectoryListing.h"

namespace sw::archive {
namespace {

// How far into a name the game looks for its dot.
constexpr std::size_t DotWithin = 20;
constexpr std::uint64_t LargestReadable = std::uint64_t{1} << 32U;

std::optional<std::size_t> DotOf(std::string_view name) {
  const std::size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::nullopt : std::optional<std::size_t>(dot);
}

}  // namespace

bool GameStreams(std::string_view nameAsRead) {
  static constexpr std::array<std::string_view, 4> Streamed = {"dff", "txd", "col", "ifp"};
  const std::optional<std::size_t> dot = DotOf(nameAsRead);
  if (!dot || *dot >= DotWithin) {
    return false;
  }
  const std::string extension = FoldCase(nameAsRead.substr(*dot + 1));
  for (const std::string_view streamed : Streamed) {
    if (extension == streamed) {
      return true;
    }
  }
  return false;
}

std::vector<GameTrip> OwnTrips(std::uint32_t start, std::uint32_t length,
                               std::string_view nameAsRead, bool pastEnd) {
  std::vector<GameTrip> trips;
  if (pastEnd) {
    trips.push_back(GameTrip::PastEnd);
  }
  if (length != 0 && (std::uint64_t{start} + length) * SectorSize > LargestReadable) {
    trips.push_back(GameTrip::PastFourGiB);
  }
  const std::optional<std::size_t> dot = DotOf(nameAsRead);
  if (!dot) {
    trips.push_back(GameTrip::NoDot);
  } else if (*dot >= DotWithin) {
    trips.push_back(GameTrip::LateDot);
  }
  return trips;
}

void CheckGameReading(const std::string& dataPath,
                      const std::function<void(const GameTripFound&)>& each, platform::Disk& disk) {
  // The last non-empty streamed record since the last record the game does not stream; empty
  // ones add nothing to a read and leave the chain as it is.
  struct Link {
    std::uint64_t index;
    std::string name;
    std::uint64_t end;
  };
  std::optional<Link> chain;
  // The first record of each name that occurs twice: only those names are kept.
  std::unordered_map<std::string, std::pair<std::uint64_t, std::string>> firstOfTwice;

  ListDirectory(
      dataPath,
      [&](const ListedRecord& r) {
        const auto trip = [&](GameTrip kind) {
          GameTripFound found;
          found.kind = kind;
          found.index = r.index;
          found.nameAsRead = r.nameAsRead;
          found.start = r.start;
          found.length = r.length;
          return found;
        };
        if (GameStreams(r.nameAsRead)) {
          if (r.length != 0) {
            if (chain && chain->end != r.start) {
              GameTripFound found = trip(GameTrip::BrokenChain);
              found.other = chain->index;
              found.otherName = chain->name;
              found.chainStart = chain->end;
              each(found);
            }
            chain = Link{r.index, r.nameAsRead, std::uint64_t{r.start} + r.length};
          }
        } else {
          chain.reset();
        }
        if (r.overlaps) {
          each(trip(GameTrip::Overlap));
        }
        for (const GameTrip own : OwnTrips(r.start, r.length, r.nameAsRead, r.pastEnd)) {
          each(trip(own));
        }
        if (r.nameTwice || r.caseTwin) {
          const std::string key = FoldCase(NameAsMatched(r.nameAsRead));
          const auto [first, isFirst] = firstOfTwice.try_emplace(key, r.index, r.nameAsRead);
          if (!isFirst) {
            GameTripFound found = trip(GameTrip::NameTwice);
            found.other = first->second.first;
            found.otherName = first->second.second;
            each(found);
          }
        }
      },
      disk);
}

}  // namespace sw::archive
