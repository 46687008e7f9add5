// Fixture archive pairs written record by record, with filler bytes in their slots.
#include "tests/support/ArchiveFixture.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "archive/DirRecord.h"
#include "archive/GameReading.h"
#include "tests/support/TempFolder.h"

namespace sw::test {
namespace {

// 64-bit, so that sector arithmetic never wraps.
constexpr std::uint64_t kSector = archive::SectorSize;

}  // namespace

// A linear congruential generator in 32-bit unsigned arithmetic, where wrapping is well defined,
// so a seed gives the same bytes on every run. The top byte of the state is used because the low
// bits of such a generator repeat after short periods.
std::string Pattern(std::size_t n, unsigned seed) {
  std::string bytes(n, '\0');
  std::uint32_t state = seed * 2654435761U + 12345U;
  for (char& c : bytes) {
    state = state * 1103515245U + 12345U;
    c = static_cast<char>(state >> 24U);
  }
  return bytes;
}

std::string DirectoryBytes(const std::vector<FixtureEntry>& entries) {
  std::string out;
  for (const FixtureEntry& e : entries) {
    // The size counts embedded NUL bytes too. A name that does not fit is refused here, before it
    // is encoded.
    if (e.name.size() > archive::TDirRecord::NameSize) {
      throw std::invalid_argument("fixture name longer than 24 bytes: " + e.name);
    }
    const auto record = archive::TDirRecord::Of(e.start, e.length, e.name).Encode();
    out.append(record.begin(), record.end());
  }
  return out;
}

FixtureArchive WriteArchive(const std::filesystem::path& folder, const std::string& base,
                            const std::vector<FixtureEntry>& entries,
                            std::optional<std::uint64_t> dataBytes) {
  FixtureArchive archive{platform::PathText(folder / (base + ".img")),
                         platform::PathText(folder / (base + ".dir"))};
  std::uint64_t end = 0;
  for (const FixtureEntry& e : entries) {
    // The archive ends at the furthest slot end, whatever the order of the entries: start 2 with
    // length 3 ends at 5 sectors. Widening start before the addition keeps a large start from
    // wrapping at 32 bits.
    end = std::max<std::uint64_t>(end, (std::uint64_t{e.start} + e.length) * kSector);
  }
  const std::uint64_t size = dataBytes.value_or(end);
  // The whole file gets filler first, so gaps between slots and padding past the last one hold
  // known bytes too. Slots use the seeds 100, 101 and so on, apart from this 7.
  std::string data = Pattern(static_cast<std::size_t>(size), 7);
  unsigned seed = 100;
  for (const FixtureEntry& e : entries) {
    const std::uint64_t from = std::uint64_t{e.start} * kSector;
    std::string slot = Pattern(static_cast<std::size_t>(e.length * kSector), seed++);
    // Contents longer than the slot are cut to its size, so they cannot run into the next one.
    std::copy(
        e.contents.begin(),
        e.contents.begin() + static_cast<std::ptrdiff_t>(std::min(e.contents.size(), slot.size())),
        slot.begin());
    // The bound on size cuts a slot that crosses the end of a shortened file and writes nothing
    // for one wholly behind it. Where slots overlap, the later entry's bytes win.
    for (std::uint64_t i = 0; i < slot.size() && from + i < size; ++i) {
      data[static_cast<std::size_t>(from + i)] = slot[static_cast<std::size_t>(i)];
    }
  }
  WriteBytes(archive.img, data);
  WriteBytes(archive.dir, DirectoryBytes(entries));
  return archive;
}

std::string SlotBytes(const std::string& img, std::uint32_t start, std::uint32_t length) {
  std::ifstream in(img, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(std::uint64_t{start} * kSector));
  std::string bytes(static_cast<std::size_t>(std::uint64_t{length} * kSector), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A slot cut off by the end of the file comes back shorter, and a file that cannot be opened
  // gives an empty string, so a comparison with the expected bytes fails.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::vector<std::string> GameTrips(const std::string& img) {
  std::vector<std::string> trips;
  archive::CheckGameReading(img, [&](const archive::GameTripFound& t) {
    trips.push_back("#" + std::to_string(t.index) + " " + t.nameAsRead + ": kind " +
                    std::to_string(static_cast<int>(t.kind)));
  });
  return trips;
}

}  // namespace sw::test
