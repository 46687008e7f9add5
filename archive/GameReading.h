// What the game trips over when it reads an archive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Disk.h"

namespace sw::archive {

// What the game trips over when it reads an archive. It reads a slot with 32-bit byte offsets;
// it reads streamed entries that follow each other in the directory in one go, from the first
// one's start, for the sum of their lengths; it takes an entry's type from the extension after
// a dot within the name's first 20 characters; of two records of one name it uses the first.
enum class GameTrip {
  BrokenChain,  // a streamed record after a streamed one, not where that one ends
  Overlap,      // its slot shares sectors with another's
  PastEnd,      // its slot reaches past the data file's end
  PastFourGiB,  // its slot ends past 4 GiB
  NoDot,        // a name without a dot
  LateDot,      // a name whose dot comes after its 20th character
  NameTwice,    // a name an earlier record has (the case of letters aside): that one is read
};

struct GameTripFound {
  GameTrip kind = GameTrip::BrokenChain;
  std::uint64_t index = 0;  // the record's place in the directory, from 0
  std::string nameAsRead;
  std::uint32_t start = 0;  // sectors
  std::uint32_t length = 0;
  // BrokenChain: the streamed record before it, and the sector it would have to start at;
  // NameTwice: the record of that name the game reads.
  std::uint64_t other = 0;
  std::string otherName;
  std::uint64_t chainStart = 0;
};

// Whether the game streams an entry of this name as read: a model, texture, collision or
// animation file by the extension after a dot within the first 20 characters.
bool GameStreams(std::string_view nameAsRead);

// What the game trips over at a record whatever the other records hold, in the order above: its
// slot past the data file's end (pastEnd, as SlotPastEnd tells it) or past 4 GiB, and its
// name's dot. The other trips need the other records.
std::vector<GameTrip> OwnTrips(std::uint32_t start, std::uint32_t length,
                               std::string_view nameAsRead, bool pastEnd);

// Hands what the game would trip over in the archive of the data file at dataPath to each, in
// directory order, reading the directory as a listing does (streamed, with bounded memory).
// Writes nothing. File errors raise a platform::FileError naming the file.
void CheckGameReading(const std::string& dataPath,
                      const std::function<void(const GameTripFound&)>& each,
                      platform::Disk& disk = platform::HostDisk());

}  // namespace sw::archive
