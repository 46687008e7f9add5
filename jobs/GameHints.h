// What the game trips over at each record of an archive, as the contents window's column says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/GameReading.h"
#include "platform/Disk.h"

namespace sw::jobs {

// The trips the game check found at one record against the others (a broken chain, an
// overlap, a name twice): only records with such a trip are held. What a record meets on its
// own (archive::OwnTrips) follows from the record whenever it is shown, and is not held.
struct RecordHint {
  std::uint64_t index = 0;        // the record's place in the directory
  std::uint8_t trips = 0;         // a bit per archive::GameTrip
  std::uint64_t readInstead = 0;  // NameTwice: the record of the name the game reads
  std::uint64_t chainAfter = 0;   // BrokenChain: the streamed record it follows
  std::uint64_t chainStart = 0;   // BrokenChain: the sector it would have to start at
};

// The game check of an archive, record by record.
struct GameHints {
  std::vector<RecordHint> records;  // in directory order
  std::uint64_t trips = 0;          // all trips, as the check counts them

  const RecordHint* Find(std::uint64_t index) const;
};

// Reads the archive of the data file at dataPath as the game does (archive::CheckGameReading)
// and keeps what it trips over against other records. File errors raise a platform::FileError.
GameHints ReadGameHints(const std::string& dataPath, platform::Disk& disk = platform::HostDisk());

// The bits of every trip at a record: those found against the others (related, null for none)
// and its own.
std::uint8_t TripsAt(const RecordHint* related, std::uint32_t start, std::uint32_t length,
                     std::string_view nameAsRead, bool pastEnd);
bool Has(std::uint8_t trips, archive::GameTrip trip) noexcept;

// The trips at a record, short, in the order of archive::GameTrip, joined by ", "; empty for
// none. related gives the records a broken chain or a name twice refers to.
std::string HintText(std::uint8_t trips, const RecordHint* related);

}  // namespace sw::jobs
