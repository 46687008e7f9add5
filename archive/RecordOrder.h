// Which records of a directory a view shows, and in which order: by a part of their names, and
// sorted by a field, holding their places only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "archive/RecordWalk.h"
#include "platform/Disk.h"

namespace sw::archive {

// Places of records in a directory, from 0.
using Places = std::vector<std::uint32_t>;

// The places, in directory order, of the records of the directory file (open already) whose
// name as read contains part, ASCII letters compared without regard to case. One pass.
Places RecordsContaining(platform::DiskFile& directory, std::string_view part);

enum class RecordField { Name, Start, Length };

// Puts places (in any order) into the order of field, ascending, records that tie in directory
// order. Names compare as their bytes do with ASCII letters in lower case. Each pass over the
// directory reads 8 bytes of each record's key; names take up to three passes, the later ones
// only sorting the records still tied. Besides the places it holds 12 bytes per place.
void SortRecords(platform::DiskFile& directory, Places& places, RecordField field);
// The same by a key that keyOf makes of each record in one pass.
void SortRecords(platform::DiskFile& directory, Places& places,
                 const std::function<std::uint64_t(const RecordInPlace&)>& keyOf);

}  // namespace sw::archive
