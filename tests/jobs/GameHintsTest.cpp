// The game check by record, with the column's text for each kind of trip.
#include "jobs/GameHints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/DirectoryListing.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::jobs {
namespace {

struct Hinted {
  std::uint64_t index;
  std::string text;
  friend bool operator==(const Hinted&, const Hinted&) = default;
};

void PrintTo(const Hinted& h, std::ostream* out) {
  *out << h.index << " \"" << h.text << "\"";
}

TEST(GameHintsTest, EachKindOfTripIsToldAtItsRecordAndOnlyTripsAgainstOthersAreHeld) {
  sw::test::TempFolder folder;
  // The data file ends after nine sectors.
  constexpr std::uint64_t kDataBytes = std::uint64_t{9} * 2048;
  const std::vector<sw::test::FixtureEntry> entries = {
      {"a.txd", 1, 2, ""},     {"b.txd", 5, 1, ""},  // after a.txd, which ends at sector 3
      {"c.dff", 5, 1, ""},                           // on b.txd's sector, which it also follows
      {"noname", 6, 1, ""},    {"abcdefghijklmnopqrstu.tx", 7, 1, ""},
      {"A.TXD", 8, 1, ""},  // a.txd but for case; its chain began anew after the two before
      {"far.txd", 100, 1, ""}, {"huge.col", (1U << 21U) - 1, 2, ""}};
  const sw::test::FixtureArchive archive =
      sw::test::WriteArchive(folder.Path(), "gta3", entries, kDataBytes);
  const GameHints hints = ReadGameHints(archive.img);
  std::vector<Hinted> shown;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const sw::test::FixtureEntry& e = entries[i];
    const RecordHint* related = hints.Find(i);
    const std::uint8_t trips = TripsAt(related, e.start, e.length, e.name,
                                       archive::SlotPastEnd(e.start, e.length, kDataBytes));
    shown.push_back({i, HintText(trips, related)});
  }
  EXPECT_EQ(shown,
            (std::vector<Hinted>{
                {0, ""},
                {1, "folgt auf Nr. 0, beginnt nicht bei Sektor 3, überlappt"},
                {2, "folgt auf Nr. 1, beginnt nicht bei Sektor 6, überlappt"},
                {3, "Name ohne Punkt"},
                {4, "Punkt nach dem 20. Zeichen"},
                {5, "Name doppelt, das Spiel liest Nr. 0"},
                {6, "folgt auf Nr. 5, beginnt nicht bei Sektor 9, reicht über das Dateiende"},
                {7,
                 "folgt auf Nr. 6, beginnt nicht bei Sektor 101, reicht über das Dateiende, "
                 "endet jenseits von 4 GiB"},
            }));
  EXPECT_EQ(hints.trips, 12U);
  std::vector<std::uint64_t> held;
  for (const RecordHint& hint : hints.records) {
    held.push_back(hint.index);
  }
  EXPECT_EQ(held, (std::vector<std::uint64_t>{1, 2, 5, 6, 7}));
}

}  // namespace
}  // namespace sw::jobs
