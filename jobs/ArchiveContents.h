// What the contents window shows of an archive: its records row by row as they are asked for,
// filtered and sorted, with the game check's hints and what the backup set did to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/DirectoryRows.h"
#include "archive/RecordOrder.h"
#include "jobs/GameHints.h"
#include "jobs/SetChanges.h"
#include "platform/Disk.h"

namespace sw::jobs {

// The columns of the contents, in the window's order.
enum class ContentsColumn { Index, Name, Start, Sectors, Bytes, Hint, Backup };

// One row as the window shows it.
struct ContentsRow {
  std::uint64_t index = 0;  // its record's place in the directory
  std::uint32_t start = 0;
  std::uint32_t sectors = 0;
  std::string name;    // as read
  std::string hint;    // what the game trips over at it; empty for nothing
  std::string backup;  // what the backup set did to it; empty for nothing

  std::uint64_t Bytes() const noexcept { return std::uint64_t{sectors} * 2048; }
  std::string Text(ContentsColumn column) const;
};

// What the contents window shows of an archive. It reads the directory once as a listing does,
// and the set beside it, when it is made, and holds the count, the hints and the set's changes
// of the records that have them; the rows themselves are read when they are asked for, a block
// at a time (archive::DirectoryRows), and the directory is never held in between. A filter or a
// sort holds the places of the rows it shows, four bytes each, and nothing else per record.
class ArchiveContents {
 public:
  // File errors reading the archive raise a platform::FileError naming the file.
  explicit ArchiveContents(std::string archivePath, platform::Disk& disk = platform::HostDisk());

  const std::string& ArchivePath() const noexcept { return archivePath_; }
  std::uint64_t RecordCount() const noexcept { return records_; }
  // The rows shown: every record, or those the filter finds.
  std::size_t RowCount() const noexcept;
  // The row at place row of the view; nothing when the directory no longer holds its record
  // (another program changed it since). File errors raise a platform::FileError.
  std::optional<ContentsRow> Row(std::size_t row);
  // The place in the directory of the record a row shows.
  std::uint64_t IndexOf(std::size_t row) const noexcept;

  const SetChanges& Changes() const noexcept { return changes_; }
  const GameHints& Hints() const noexcept { return hints_; }

  // Shows only the records whose name contains part, ASCII letters without regard to case
  // (all of them for an empty part), in the order the last sort chose.
  void Filter(const std::string& part);
  // Orders the rows by column: Index is the directory's order; the others ascending with
  // records that tie in directory order. Hint puts the records the game trips over first,
  // grouped by their kinds of trip in the order the column names them (a record with a kind
  // before one without it); Backup puts the records the set changed first, by what it did.
  // descending turns the order round.
  void Sort(ContentsColumn column, bool descending);
  ContentsColumn SortColumn() const noexcept { return sortColumn_; }
  bool SortDescending() const noexcept { return descending_; }

  // The names as matched of the records at these places, each once, in directory order: what
  // an extraction of them is given. One pass over the directory.
  std::vector<std::string> NamesAt(std::vector<std::uint64_t> indices) const;

 private:
  void Order();
  std::uint8_t TripsOf(std::uint64_t index, std::uint32_t start, std::uint32_t length,
                       std::string_view nameAsRead) const;
  std::string ChangeOf(std::uint64_t index) const;

  std::string archivePath_;
  platform::Disk& disk_;
  std::uint64_t records_ = 0;
  std::uint64_t dataBytes_ = 0;  // the data file's length when it was read
  SetChanges changes_;
  GameHints hints_;
  archive::DirectoryRows rows_;
  // The places shown in their order; none while every record is shown in directory order.
  std::optional<archive::Places> view_;
  std::string filter_;
  ContentsColumn sortColumn_ = ContentsColumn::Index;
  bool descending_ = false;
};

}  // namespace sw::jobs
