// Every record of a directory for a report, with the marks each earns against the others.
#include "archive/DirectoryListing.h"

#include "archive/DirRecord.h"
#include "archive/DirectoryListingNames.h"
#include "archive/DirectoryListingSlots.h"
#include "platform/FileStream.h"

namespace sw::archive {
namespace {

std::uint32_t Sectors(std::uint64_t bytes) {
  return static_cast<std::uint32_t>(bytes / SectorSize);
}

}  // namespace

std::uint64_t ListedRecord::ByteStart() const noexcept {
  return std::uint64_t{start} * SectorSize;
}

std::uint64_t ListedRecord::SlotBytes() const noexcept {
  return std::uint64_t{length} * SectorSize;
}

bool SlotPastEnd(std::uint32_t start, std::uint32_t length, std::uint64_t dataBytes) noexcept {
  return length != 0 && (std::uint64_t{start} + length) * SectorSize > dataBytes;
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

void ListDirectory(const std::string& dataPath, const ListedAction& each, platform::Disk& disk) {
  std::uint64_t dataBytes = 0;
  {
    const platform::FileStream data(disk, dataPath, platform::OpenMode::ReadExisting);
    dataBytes = data.SizeAtOpen();
  }
  platform::FileStream directory(disk, DirFilePath(dataPath), platform::OpenMode::ReadExisting);
  CheckDirectory(directory.File());
  ListRecords(
      [&](const std::function<void(const RecordView&)>& look) {
        ScanAllRecords(directory.File(), look);
      },
      directory.SizeAtOpen() / TDirRecord::Size, dataBytes, each);
}

void ListRecords(const RecordPass& pass, std::uint64_t recordCount, std::uint64_t dataBytes,
                 const ListedAction& each, const ListingBounds& bounds) {
  ListingNames names(recordCount, bounds.namesPerPass);
  ListingSlots slots(recordCount, bounds.slotsPerPass);
  // Each pass serves both marks while both need one.
  while (names.NeedsPass() || slots.NeedsPass()) {
    const bool forNames = names.NeedsPass();
    const bool forSlots = slots.NeedsPass();
    pass([&](const RecordView& record) {
      if (forNames) {
        names.Look(NameAsMatched(record.nameAsRead));
      }
      if (forSlots) {
        slots.Look(Sectors(record.byteStart), Sectors(record.slotBytes));
      }
    });
    if (forNames) {
      names.EndPass();
    }
    if (forSlots) {
      slots.EndPass();
    }
  }

  ListedRecord listed;
  pass([&](const RecordView& record) {
    listed.start = Sectors(record.byteStart);
    listed.length = Sectors(record.slotBytes);
    listed.nameAsRead.assign(record.nameAsRead);
    const ListingNames::Marks marks = names.Of(NameAsMatched(record.nameAsRead));
    listed.nameTwice = marks.twice;
    listed.caseTwin = marks.caseTwin;
    listed.overlaps = slots.Overlaps(listed.start, listed.length);
    listed.pastEnd = SlotPastEnd(listed.start, listed.length, dataBytes);
    each(listed);
    ++listed.index;
  });
}

}  // namespace sw::archive
