// The contents of an archive for its window: the rows read on demand through the view's places.
#include "jobs/ArchiveContents.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>
#include <utility>

#include "archive/DirRecord.h"
#include "archive/DirectoryListing.h"
#include "archive/DirectoryScan.h"
#include "archive/RecordWalk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"

namespace sw::jobs {
namespace {

// The bits of a byte in the other order: the first kind of trip the highest.
std::uint8_t ReversedBits(std::uint8_t bits) {
  std::uint8_t reversed = 0;
  for (unsigned i = 0; i < 8; ++i) {
    // Bit 0 is pushed in first and ends up highest: 00000101 becomes 10100000.
    reversed = static_cast<std::uint8_t>(reversed << 1U | ((bits >> i) & 1U));
  }
  return reversed;
}

}  // namespace

std::string ContentsRow::Text(ContentsColumn column) const {
  switch (column) {
    case ContentsColumn::Index:
      return std::to_string(index);
    case ContentsColumn::Name:
      return name;
    case ContentsColumn::Start:
      return std::to_string(start);
    case ContentsColumn::Sectors:
      return std::to_string(sectors);
    case ContentsColumn::Bytes:
      return std::to_string(Bytes());
    case ContentsColumn::Hint:
      return hint;
    case ContentsColumn::Backup:
      return backup;
  }
  return {};
}

// rows_ is built from archivePath_, not from the parameter, which has been moved from by then;
// this relies on archivePath_ being declared before rows_.
ArchiveContents::ArchiveContents(std::string archivePath, platform::Disk& disk)
    : archivePath_(std::move(archivePath)), disk_(disk), rows_(archivePath_, disk) {
  {
    // The inner block closes the directory again before the hints and the set's changes are read.
    platform::FileStream directory(disk_, archive::DirFilePath(archivePath_),
                                   platform::OpenMode::ReadExisting);
    archive::CheckDirectory(directory.File());
    records_ = directory.SizeAtOpen() / archive::TDirRecord::Size;
    // A list shows at most this many rows.
    if (records_ > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      throw platform::FileError::Damaged(directory.Path(),
                                         "mehr Einträge, als eine Liste zeigen kann");
    }
  }
  hints_ = ReadGameHints(archivePath_, disk_);
  platform::EntryStatus data;
  if (const platform::SystemError error = disk_.Status(archivePath_, true, data)) {
    throw platform::FileError(platform::FileOp::Open, archivePath_, error);
  }
  // Taken once. TripsOf measures every slot against this length, even if the data file changes
  // later.
  dataBytes_ = data.length;
  changes_ = ReadSetChanges(archivePath_, disk_);
}

std::size_t ArchiveContents::RowCount() const noexcept {
  // A view that exists but is empty means the filter found nothing, and counts 0; no view at all
  // means every record.
  return view_ ? view_->size() : static_cast<std::size_t>(records_);
}

std::uint64_t ArchiveContents::IndexOf(std::size_t row) const noexcept {
  // The view is stored ascending and read from its end when descending: of 5 rows, row 0 is place
  // 4. Records that tie are turned round with the rest. row must be below RowCount(), or the
  // subtraction wraps; Row checks this first.
  const std::size_t at = descending_ ? RowCount() - 1 - row : row;
  return view_ ? (*view_)[at] : at;
}

std::optional<ContentsRow> ArchiveContents::Row(std::size_t row) {
  if (row >= RowCount()) {
    return std::nullopt;
  }
  const std::uint64_t index = IndexOf(row);
  const std::optional<archive::TDirRecord> record = rows_.At(index);
  if (!record) {
    return std::nullopt;
  }
  const std::string_view name = record->NameAsRead();
  return ContentsRow{
      index,
      record->start,
      record->length,
      std::string(name),
      HintText(TripsOf(index, record->start, record->length, name), hints_.Find(index)),
      ChangeOf(index)};
}

void ArchiveContents::Filter(const std::string& part) {
  filter_ = part;
  Order();
}

void ArchiveContents::Sort(ContentsColumn column, bool descending) {
  sortColumn_ = column;
  descending_ = descending;
  Order();
}

std::vector<std::string> ArchiveContents::NamesAt(std::vector<std::uint64_t> indices) const {
  std::sort(indices.begin(), indices.end());
  // A place given twice would stop the pass below: next would still point at 7 while the walk had
  // gone on to 8, and no later place would match. So 7, 2, 7 becomes 2, 7.
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  std::vector<std::string> names;
  if (indices.empty()) {
    return names;
  }
  std::set<std::string, std::less<>> seen;
  platform::FileStream directory(disk_, archive::DirFilePath(archivePath_),
                                 platform::OpenMode::ReadExisting);
  std::size_t next = 0;
  archive::WalkRecords(directory.File(), [&](const archive::RecordInPlace& record) {
    if (next < indices.size() && indices[next] == record.Index()) {
      ++next;
      const std::string_view name = archive::NameAsMatched(record.NameAsRead());
      // Different records can carry the same name; the first one in directory order decides where
      // it stands in the list.
      if (seen.insert(std::string(name)).second) {
        names.emplace_back(name);
      }
    }
  });
  return names;
}

void ArchiveContents::Order() {
  // Directory order without a filter needs no list of places; IndexOf uses the row itself, turned
  // round when descending.
  if (filter_.empty() && sortColumn_ == ContentsColumn::Index) {
    view_.reset();
    return;
  }
  platform::FileStream directory(disk_, archive::DirFilePath(archivePath_),
                                 platform::OpenMode::ReadExisting);
  archive::Places places;
  if (filter_.empty()) {
    // The constructor's limit on the number of records keeps each place within the range of its
    // four bytes.
    places.resize(static_cast<std::size_t>(records_));
    std::iota(places.begin(), places.end(), 0U);
  } else {
    places = archive::RecordsContaining(directory.File(), filter_);
  }
  switch (sortColumn_) {
    case ContentsColumn::Index:
      break;
    case ContentsColumn::Name:
      archive::SortRecords(directory.File(), places, archive::RecordField::Name);
      break;
    case ContentsColumn::Start:
      archive::SortRecords(directory.File(), places, archive::RecordField::Start);
      break;
    case ContentsColumn::Sectors:
    // Bytes is the sectors times 2048, so both columns sort by the same field.
    case ContentsColumn::Bytes:
      archive::SortRecords(directory.File(), places, archive::RecordField::Length);
      break;
    case ContentsColumn::Hint:
      archive::SortRecords(directory.File(), places, [&](const archive::RecordInPlace& r) {
        // A bit per kind of trip, cleared where the record has it: the first kinds weigh most.
        const std::uint8_t trips = TripsOf(r.Index(), r.Start(), r.Length(), r.NameAsRead());
        // Smaller keys come first. Trips 00000001 give 127, 00000010 give 191, both together 63
        // and none 255, so a record with the first kind precedes one without it. The cast cuts the
        // result of ~, which is an int, back to eight bits.
        return std::uint64_t{static_cast<std::uint8_t>(~ReversedBits(trips))};
      });
      break;
    case ContentsColumn::Backup:
      archive::SortRecords(directory.File(), places, [&](const archive::RecordInPlace& r) {
        const RecordChange* change = changes_.Find(r.Index());
        // Records the set did not change get the largest key and so come last.
        return change != nullptr ? static_cast<std::uint64_t>(change->kind) : UINT64_MAX;
      });
      break;
  }
  view_ = std::move(places);
}

// Row and the sort by Hint both get their trips here, so the order always agrees with the text
// shown.
std::uint8_t ArchiveContents::TripsOf(std::uint64_t index, std::uint32_t start,
                                      std::uint32_t length, std::string_view nameAsRead) const {
  return TripsAt(hints_.Find(index), start, length, nameAsRead,
                 archive::SlotPastEnd(start, length, dataBytes_));
}

std::string ArchiveContents::ChangeOf(std::uint64_t index) const {
  const RecordChange* change = changes_.Find(index);
  return change != nullptr ? ChangeText(*change) : std::string();
}

}  // namespace sw::jobs
