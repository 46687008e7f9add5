// The records of a view found by a part of their names, and sorted by a key read in passes.
#include "archive/RecordOrder.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "archive/RecordWalk.h"

namespace sw::archive {
namespace {

unsigned char Folded(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Eight bytes of a record's key from byte at of its field, as a number that orders as the bytes
// do: names as read, folded, with NUL after their end.
std::uint64_t KeyOf(const RecordInPlace& record, RecordField field, std::size_t at) {
  switch (field) {
    case RecordField::Start:
      return record.Start();
    case RecordField::Length:
      return record.Length();
    case RecordField::Name:
      break;
  }
  const std::string_view name = record.NameAsRead();
  std::uint64_t key = 0;
  for (std::size_t i = at; i < at + 8; ++i) {
    key = key << 8U | (i < name.size() ? Folded(static_cast<unsigned char>(name[i])) : 0U);
  }
  return key;
}

}  // namespace

Places RecordsContaining(platform::DiskFile& directory, std::string_view part) {
  Places places;
  if (part.size() > TDirRecord::NameSize) {
    return places;  // no name is that long
  }
  std::array<char, TDirRecord::NameSize> wanted{};
  std::transform(part.begin(), part.end(), wanted.begin(),
                 [](char c) { return static_cast<char>(Folded(static_cast<unsigned char>(c))); });
  const std::string_view folded(wanted.data(), part.size());
  WalkRecords(directory, [&](const RecordInPlace& record) {
    const std::string_view name = record.NameAsRead();
    std::array<char, TDirRecord::NameSize> own{};
    std::transform(name.begin(), name.end(), own.begin(),
                   [](char c) { return static_cast<char>(Folded(static_cast<unsigned char>(c))); });
    if (std::string_view(own.data(), name.size()).find(folded) != std::string_view::npos) {
      places.push_back(static_cast<std::uint32_t>(record.Index()));
    }
  });
  return places;
}

namespace {

// Sorts places by keys that keyOf(record, pass) makes, pass after pass, each later pass only
// ordering the records its predecessors left tied.
void SortInPasses(platform::DiskFile& directory, Places& places, std::size_t passes,
                  const std::function<std::uint64_t(const RecordInPlace&, std::size_t)>& keyOf) {
  std::sort(places.begin(), places.end());
  const std::size_t count = places.size();
  std::vector<std::uint64_t> keys(count);
  // Positions in places; the sort orders these, ties by position, which is directory order.
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0U);
  const auto byKey = [&](std::uint32_t a, std::uint32_t b) {
    return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
  };
  // The runs of order whose keys tie so far, as [begin, end).
  std::vector<std::pair<std::size_t, std::size_t>> tied = {{0, count}};
  for (std::size_t pass = 0; pass < passes && !tied.empty(); ++pass) {
    std::size_t at = 0;
    WalkRecords(directory, [&](const RecordInPlace& record) {
      if (at < count && places[at] == record.Index()) {
        keys[at++] = keyOf(record, pass);
      }
    });
    std::vector<std::pair<std::size_t, std::size_t>> still;
    for (const auto& [begin, end] : tied) {
      std::sort(order.begin() + static_cast<std::ptrdiff_t>(begin),
                order.begin() + static_cast<std::ptrdiff_t>(end), byKey);
      for (std::size_t run = begin; run < end;) {
        std::size_t next = run + 1;
        while (next < end && keys[order[next]] == keys[order[run]]) {
          ++next;
        }
        if (next - run > 1) {
          still.emplace_back(run, next);
        }
        run = next;
      }
    }
    tied = std::move(still);
  }
  Places sorted(count);
  for (std::size_t i = 0; i < count; ++i) {
    sorted[i] = places[order[i]];
  }
  places = std::move(sorted);
}

}  // namespace

void SortRecords(platform::DiskFile& directory, Places& places, RecordField field) {
  SortInPasses(directory, places, field == RecordField::Name ? TDirRecord::NameSize / 8 : 1,
               [field](const RecordInPlace& record, std::size_t pass) {
                 return KeyOf(record, field, pass * 8);
               });
}

void SortRecords(platform::DiskFile& directory, Places& places,
                 const std::function<std::uint64_t(const RecordInPlace&)>& keyOf) {
  SortInPasses(directory, places, 1, [&keyOf](const RecordInPlace& record, std::size_t /*pass*/) {
    return keyOf(record);
  });
}

}  // namespace sw::archive
