// The archive as the game reads it: each trip it meets, and which entries it streams.
#include "archive/GameReading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::archive {
namespace {

using test::FixtureEntry;

// A trip as the table writes it: its kind, its record and, where it has one, the other record.
struct Seen {
  GameTrip kind;
  std::uint64_t index;
  // Stays 0 for kinds without a second record. In the table, a 0 after BrokenChain or NameTwice
  // really means record 0.
  std::uint64_t other = 0;
  // Lets whole vectors of trips be compared, kind and both places included.
  friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{kind " << static_cast<int>(s.kind) << ", #" << s.index << ", other #" << s.other << "}";
}

struct Rec {
  const char* name;
  // Start and length count sectors, as in the directory.
  std::uint32_t start;
  std::uint32_t length;
};

struct GameCase {
  const char* what;
  std::vector<Rec> entries;
  // The trips in the order they must be reported: by record, and for one record a broken chain
  // before an overlap and the data file's end before 4 GiB.
  std::vector<Seen> trips;
  // Without a value, the size of the data file is left to WriteArchive.
  std::optional<std::uint64_t> dataBytes = std::nullopt;
};

// 2,097,151. A slot of two sectors from here begins below 4 GiB and ends 2048 bytes above it, so
// the end must be checked and not only the start.
constexpr std::uint32_t Top = (std::uint32_t{1} << 21U) - 1;  // the last sector below 4 GiB

// A streamed record must start where the streamed one before it ends: after {0, 2} a start of 5
// breaks the chain, and the next is measured against 5 + 1 = 6. A record that is not streamed cuts
// the chain, even with no length, so whatever follows it may start anywhere. A streamed record of
// no length is passed over instead, and the chain runs on from the one before it.
const GameCase kCases[] = {
    {"an archive as it is built: every chain in order",
     {{"a.txd", 0, 2}, {"b.dff", 2, 1}, {"c.col", 3, 4}, {"d.ifp", 7, 1}},
     {}},
    {"a streamed record not where the one before ends",
     {{"a.txd", 0, 2}, {"b.dff", 5, 1}, {"c.txd", 2, 3}},
     {{GameTrip::BrokenChain, 1, 0}, {GameTrip::BrokenChain, 2, 1}}},
    {"the case of an extension plays no part",
     {{"a.TXD", 0, 2}, {"b.Dff", 5, 1}, {"c", 2, 3}},
     {{GameTrip::BrokenChain, 1, 0}, {GameTrip::NoDot, 2}}},
    {"a record the game does not stream cuts the chain",
     {{"a.txd", 0, 2}, {"map.ipl", 2, 1}, {"b.dff", 5, 1}, {"c.txd", 3, 2}},
     {{GameTrip::BrokenChain, 3, 2}}},
    {"so do a name without a dot and one with its dot after the 20th character",
     {{"a.txd", 0, 1},
      {"nodot", 1, 1},
      {"b.dff", 5, 1},
      {"abcdefghijklmnopqrst.dff", 2, 1},
      {"c.txd", 3, 2}},
     {{GameTrip::NoDot, 1}, {GameTrip::LateDot, 3}}},
    {"a dot as the 20th character still names the type",
     {{"a.txd", 0, 1}, {"abcdefghijklmnopqrs.dff", 4, 1}},
     {{GameTrip::BrokenChain, 1, 0}}},
    {"a record of no length adds nothing to a chain",
     {{"a.txd", 0, 2}, {"e.txd", 9, 0}, {"b.dff", 2, 1}, {"f.dff", 9, 0}, {"c.txd", 9, 1}},
     {{GameTrip::BrokenChain, 4, 2}}},
    {"the guards of a moved entry keep its chain right",
     {{"a.txd", 0, 2},
      {"swgap000001.swg", 2, 1},
      {"b.dff", 6, 2},
      {"swgap000002.swg", 8, 0},
      {"c.txd", 3, 3}},
     {}},
    {"overlapping slots",
     {{"a.txd", 0, 2}, {"b.txd", 1, 2}, {"x.ipl", 3, 0}, {"c.txd", 2, 1}},
     {{GameTrip::Overlap, 0},
      {GameTrip::BrokenChain, 1, 0},
      {GameTrip::Overlap, 1},
      {GameTrip::Overlap, 3}}},
    {"a slot past the data file's end",
     {{"a.txd", 0, 2}, {"b.dff", 2, 3}},
     {{GameTrip::PastEnd, 1}},
     4 * 2048},
    {"a slot past 4 GiB",
     {{"a.txd", 0, 1}, {"x.ipl", 1, 0}, {"far.txd", Top, 2}},
     {{GameTrip::PastEnd, 2}, {GameTrip::PastFourGiB, 2}},
     4 * 2048},
    {"a name twice, the case of its letters aside: the first is the one read",
     {{"a.txd", 0, 1}, {"b.txd", 1, 1}, {"A.TXD", 2, 1}, {"a.txd", 3, 1}},
     {{GameTrip::NameTwice, 2, 0}, {GameTrip::NameTwice, 3, 0}}},
};

TEST(GameReadingTest, EveryCaseIsReportedAsTheGameWouldTripOverIt) {
  for (const GameCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, because every archive is called gta3.
    const test::TempFolder folder;
    std::vector<FixtureEntry> entries;
    for (const Rec& r : c.entries) {
      entries.push_back({r.name, r.start, r.length, ""});
    }
    const test::FixtureArchive archive =
        test::WriteArchive(folder.Path(), "gta3", entries, c.dataBytes);
    std::vector<Seen> seen;
    CheckGameReading(archive.img, [&](const GameTripFound& t) {
      seen.push_back({t.kind, t.index, t.other});
      // The index must point at the record whose name is reported, in the spelling of the
      // directory.
      EXPECT_EQ(t.nameAsRead, c.entries[t.index].name);
    });
    // Compares number, order and content at once, so an extra trip fails a case just as a missing
    // one does.
    EXPECT_EQ(seen, c.trips);
  }
}

TEST(GameReadingTest, OnlyModelsTexturesCollisionsAndAnimationsAreStreamed) {
  // The last name has its dot as the 20th character, the latest place that still counts.
  for (const char* name :
       {"a.dff", "a.txd", "a.col", "a.ifp", "A.DFF", "abcdefghijklmnopqrs.txd"}) {
    EXPECT_TRUE(GameStreams(name)) << name;
  }
  // One letter more moves the dot to the 21st place, and the same extension no longer counts. In
  // "a.txd.bak" the .txd in the middle is not enough either.
  for (const char* name :
       {"a.ipl", "a.swg", "a", "a.txd.bak", "abcdefghijklmnopqrst.txd", ".", "a."}) {
    EXPECT_FALSE(GameStreams(name)) << name;
  }
}

}  // namespace
}  // namespace sw::archive
