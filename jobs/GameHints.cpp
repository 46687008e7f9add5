// The game check's trips against other records gathered by record, and the column's texts.
#include "jobs/GameHints.h"

#include <algorithm>

namespace sw::jobs {
namespace {

using archive::GameTrip;

// Each kind gets the bit at its enumerator's value, so value 3 gives 8. The cast keeps eight bits:
// a kind with value 8 or more would come out as 0 and never show.
std::uint8_t Bit(GameTrip trip) {
  return static_cast<std::uint8_t>(1U << static_cast<unsigned>(trip));
}

// The kinds that take another record to judge. Only these are stored per record; TripsAt works out
// the rest from the record's own values.
bool Related(GameTrip trip) {
  return trip == GameTrip::BrokenChain || trip == GameTrip::Overlap || trip == GameTrip::NameTwice;
}

}  // namespace

bool Has(std::uint8_t trips, GameTrip trip) noexcept {
  return (trips & Bit(trip)) != 0;
}

// Binary search, so records must stay sorted by ascending index. The pointer leads into records
// and is valid only until that vector changes; null means no related trip.
const RecordHint* GameHints::Find(std::uint64_t index) const {
  const auto found =
      std::lower_bound(records.begin(), records.end(), index,
                       [](const RecordHint& hint, std::uint64_t i) { return hint.index < i; });
  return found != records.end() && found->index == index ? &*found : nullptr;
}

GameHints ReadGameHints(const std::string& dataPath, platform::Disk& disk) {
  GameHints hints;
  // The trips come in directory order, those of one record one after the other.
  archive::CheckGameReading(
      dataPath,
      [&](const archive::GameTripFound& trip) {
        // Counted before the filter, so the total also covers trips that leave no hint in records.
        ++hints.trips;
        if (!Related(trip.kind)) {
          return;
        }
        // Comparing with the last hint is enough because one record's trips arrive together:
        // indexes 7, 7, 9 make two hints.
        if (hints.records.empty() || hints.records.back().index != trip.index) {
          hints.records.push_back({trip.index});
        }
        RecordHint& hint = hints.records.back();
        hint.trips |= Bit(trip.kind);
        if (trip.kind == GameTrip::NameTwice) {
          // What other means depends on the kind, hence separate fields: a record with both trips
          // keeps both numbers.
          hint.readInstead = trip.other;
        } else if (trip.kind == GameTrip::BrokenChain) {
          hint.chainAfter = trip.other;
          hint.chainStart = trip.chainStart;
        }
      },
      disk);
  return hints;
}

std::uint8_t TripsAt(const RecordHint* related, std::uint32_t start, std::uint32_t length,
                     std::string_view nameAsRead, bool pastEnd) {
  std::uint8_t trips = related != nullptr ? related->trips : 0;
  for (const GameTrip own : archive::OwnTrips(start, length, nameAsRead, pastEnd)) {
    trips |= Bit(own);
  }
  return trips;
}

std::string HintText(std::uint8_t trips, const RecordHint* related) {
  std::string text;
  // Calls what only when the trip is set, so the numbers in a text are read only then.
  const auto add = [&](GameTrip trip, const auto& what) {
    if (Has(trips, trip)) {
      text += (text.empty() ? "" : ", ") + std::string(what());
    }
  };
  const RecordHint none;
  const RecordHint& other = related != nullptr ? *related : none;
  // The order of these calls fixes the order of the texts: Overlap with NoDot reads "überlappt,
  // Name ohne Punkt".
  add(GameTrip::BrokenChain, [&] {
    return "folgt auf Nr. " + std::to_string(other.chainAfter) + ", beginnt nicht bei Sektor " +
           std::to_string(other.chainStart);
  });
  add(GameTrip::Overlap, [] { return "überlappt"; });
  add(GameTrip::PastEnd, [] { return "reicht über das Dateiende"; });
  add(GameTrip::PastFourGiB, [] { return "endet jenseits von 4 GiB"; });
  add(GameTrip::NoDot, [] { return "Name ohne Punkt"; });
  add(GameTrip::LateDot, [] { return "Punkt nach dem 20. Zeichen"; });
  add(GameTrip::NameTwice,
      [&] { return "Name doppelt, das Spiel liest Nr. " + std::to_string(other.readInstead); });
  return text;
}

}  // namespace sw::jobs
