// What the backup set beside an archive did to the records of its directory, and its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Disk.h"

namespace sw::jobs {

// What the set did to one record of the directory as it is now.
enum class ChangeKind : std::uint8_t {
  Replaced,  // its slot holds other bytes; the set keeps a copy of the old ones
  Moved,     // it points past the data file's length when the set began; its old slot stays
  Grown,     // the data file's last entry, grown where it is; the set keeps a copy
  Added,     // a record the set's starting directory does not hold, past the data file's end
  Guard,     // one of the set's guard records, at a moved entry's old slot or after it
};

struct RecordChange {
  std::uint64_t index = 0;  // the record's place in the directory
  ChangeKind kind = ChangeKind::Replaced;
  // Moved: the set holds a copy of its old slot too (the sets of this version always do, those
  // of an earlier one when an import replaced it in place before).
  bool copy = false;
  std::uint32_t from = 0;  // Moved: its first sector when the set began
};

// What the set beside an archive did to its directory: only the records it changed are held.
struct SetChanges {
  enum class Kind {
    None,        // no set beside the archive
    Recorded,    // a set with its record
    Earlier,     // a set of an earlier version, without a record: only its copies are known
    Unreadable,  // a set whose record or folder cannot be read (problem says why)
  };
  Kind kind = Kind::None;
  std::string problem;
  std::size_t copies = 0;
  // When the set was begun: the time its directory backup file was written.
  std::int64_t begun = 0;
  std::vector<RecordChange> records;  // in directory order

  const RecordChange* Find(std::uint64_t index) const;
  std::size_t Count(ChangeKind kind) const;
};

// Reads the set beside the data file at archivePath (its directory backup file, its record and,
// for a set of an earlier version, its folder) against the archive's directory: one pass over
// the directory, and, for a set that grew the archive, one over the directory the set began
// with for the names of the records past the data file's starting length. Writes nothing. An
// error reading the archive's directory raises a platform::FileError; one reading the set gives
// Kind::Unreadable.
SetChanges ReadSetChanges(const std::string& archivePath,
                          platform::Disk& disk = platform::HostDisk());

// The line on the set: how many copies, since when, how many entries moved or added, and that
// "Backup ..." restores it; or that there is none.
std::string SetLine(const SetChanges& changes);
// What the set did to a record, as the contents window's column shows it.
std::string ChangeText(const RecordChange& change);

}  // namespace sw::jobs
