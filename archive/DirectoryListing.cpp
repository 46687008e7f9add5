// Every record of a directory for a report, with the marks each earns against the others.
#include "archive/DirectoryListing.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "archive/DirRecord.h"
#include "archive/DirectoryScan.h"
#include "platform/FileStream.h"

namespace sw::archive {
namespace {

// How many records carry each key; a key counted twice marks every record that has it.
template <class Key>
void MarkShared(std::vector<ListedRecord>& records, Key key, bool ListedRecord::*mark) {
  std::unordered_map<std::string, std::size_t> counts;
  for (const ListedRecord& r : records) {
    ++counts[key(r)];
  }
  for (ListedRecord& r : records) {
    r.*mark = counts[key(r)] > 1;
  }
}

void MarkOverlaps(std::vector<ListedRecord>& records) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].length != 0) {
      order.push_back(i);
    }
  }
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return records[a].start < records[b].start; });
  // Sorted by start, a slot overlaps an earlier one exactly when it starts before the furthest
  // end seen so far, and a later one exactly when the next slot starts before its own end.
  std::uint64_t furthestEnd = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    ListedRecord& r = records[order[k]];
    const std::uint64_t end = std::uint64_t{r.start} + r.length;
    if (k > 0 && r.start < furthestEnd) {
      r.overlaps = true;
    }
    if (k + 1 < order.size() && records[order[k + 1]].start < end) {
      r.overlaps = true;
    }
    furthestEnd = std::max(furthestEnd, end);
  }
}

}  // namespace

std::uint64_t ListedRecord::ByteStart() const noexcept {
  return std::uint64_t{start} * SectorSize;
}

std::uint64_t ListedRecord::SlotBytes() const noexcept {
  return std::uint64_t{length} * SectorSize;
}

std::string FoldCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

std::vector<ListedRecord> ListDirectory(const std::string& dataPath, platform::Disk& disk) {
  std::uint64_t dataBytes = 0;
  {
    const platform::FileStream data(disk, dataPath, platform::OpenMode::ReadExisting);
    dataBytes = data.SizeAtOpen();
  }
  CheckDirectory(dataPath, disk);
  std::vector<ListedRecord> records;
  ScanAllRecords(
      dataPath,
      [&](const RecordView& record) {
        records.push_back({records.size(),
                           static_cast<std::uint32_t>(record.byteStart / SectorSize),
                           static_cast<std::uint32_t>(record.slotBytes / SectorSize),
                           std::string(record.nameAsRead)});
      },
      disk);
  MarkRecords(records, dataBytes);
  return records;
}

void MarkRecords(std::vector<ListedRecord>& records, std::uint64_t dataBytes) {
  MarkShared(
      records, [](const ListedRecord& r) { return std::string(NameAsMatched(r.nameAsRead)); },
      &ListedRecord::nameTwice);
  // Equal ignoring case is marked only where the names are not equal outright as well.
  std::unordered_map<std::string, std::vector<std::string_view>> spellings;
  for (const ListedRecord& r : records) {
    const std::string_view matched = NameAsMatched(r.nameAsRead);
    std::vector<std::string_view>& seen = spellings[FoldCase(matched)];
    if (std::find(seen.begin(), seen.end(), matched) == seen.end()) {
      seen.push_back(matched);
    }
  }
  for (ListedRecord& r : records) {
    r.caseTwin = spellings[FoldCase(NameAsMatched(r.nameAsRead))].size() > 1;
    r.pastEnd = r.length != 0 && r.ByteStart() + r.SlotBytes() > dataBytes;
    r.overlaps = false;
  }
  MarkOverlaps(records);
}

}  // namespace sw::archive
