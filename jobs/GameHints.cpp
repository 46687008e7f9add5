// The game check's trips gathered by record, and their short German texts.
#include "jobs/GameHints.h"

#include <algorithm>

namespace sw::jobs {
namespace {

using archive::GameTrip;

std::uint8_t Bit(GameTrip trip) {
  return static_cast<std::uint8_t>(1U << static_cast<unsigned>(trip));
}

}  // namespace

bool RecordHint::Has(GameTrip trip) const noexcept {
  return (trips & Bit(trip)) != 0;
}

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
        if (hints.records.empty() || hints.records.back().index != trip.index) {
          hints.records.push_back({trip.index});
        }
        RecordHint& hint = hints.records.back();
        hint.trips |= Bit(trip.kind);
        if (trip.kind == GameTrip::NameTwice) {
          hint.readInstead = trip.other;
        } else if (trip.kind == GameTrip::BrokenChain) {
          hint.chainAfter = trip.other;
          hint.chainStart = trip.chainStart;
        }
        ++hints.trips;
      },
      disk);
  return hints;
}

std::string HintText(const RecordHint& hint) {
  std::string text;
  const auto add = [&](GameTrip trip, const std::string& what) {
    if (hint.Has(trip)) {
      text += (text.empty() ? "" : ", ") + what;
    }
  };
  add(GameTrip::BrokenChain, "folgt auf Nr. " + std::to_string(hint.chainAfter) +
                                 ", beginnt nicht bei Sektor " + std::to_string(hint.chainStart));
  add(GameTrip::Overlap, "überlappt");
  add(GameTrip::PastEnd, "reicht über das Dateiende");
  add(GameTrip::PastFourGiB, "endet jenseits von 4 GiB");
  add(GameTrip::NoDot, "Name ohne Punkt");
  add(GameTrip::LateDot, "Punkt nach dem 20. Zeichen");
  add(GameTrip::NameTwice, "Name doppelt, das Spiel liest Nr. " + std::to_string(hint.readInstead));
  return text;
}

}  // namespace sw::jobs
