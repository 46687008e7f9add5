// What the game trips over at each record of an archive, as the contents window's column says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/GameReading.h"
#include "platform/Disk.h"

namespace sw::jobs {

// What the game trips over at one record; only records with a trip are held.
struct RecordHint {
  std::uint64_t index = 0;        // the record's place in the directory
  std::uint8_t trips = 0;         // a bit per archive::GameTrip
  std::uint64_t readInstead = 0;  // NameTwice: the record of the name the game reads
  std::uint64_t chainAfter = 0;   // BrokenChain: the streamed record it follows
  std::uint64_t chainStart = 0;   // BrokenChain: the sector it would have to start at

  bool Has(archive::GameTrip trip) const noexcept;
};

// The game check of an archive, record by record.
struct GameHints {
  std::vector<RecordHint> records;  // in directory order
  std::uint64_t trips = 0;          // all trips, as the check counts them

  const RecordHint* Find(std::uint64_t index) const;
};

// Reads the archive of the data file at dataPath as the game does (archive::CheckGameReading)
// and keeps what it trips over by record. File errors raise a platform::FileError.
GameHints ReadGameHints(const std::string& dataPath, platform::Disk& disk = platform::HostDisk());

// The trips at a record, short, in the order of archive::GameTrip, joined by ", ".
std::string HintText(const RecordHint& hint);

}  // namespace sw::jobs
