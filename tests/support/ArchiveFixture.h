// Small archive pairs for the tests, written from a list of records, and file helpers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sw::test {

// One directory record of a fixture archive. name is written into the 24-byte field as given
// (embedded NUL bytes, blanks and all), padded with NUL bytes. contents is written at the
// slot's start; a slot whose contents are shorter keeps filler bytes after them.
struct FixtureEntry {
  std::string name;
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  std::string contents;
};

struct FixtureArchive {
  std::string img;  // the data file
  std::string dir;  // the directory file beside it
};

// Writes base.img and base.dir into folder. The data file ends where the last slot ends,
// unless dataBytes says otherwise (shorter cuts slots, larger pads). Slots are filled with a
// byte pattern that differs per entry, so that a slot written in the wrong place shows.
FixtureArchive WriteArchive(const std::filesystem::path& folder, const std::string& base,
                            const std::vector<FixtureEntry>& entries,
                            std::optional<std::uint64_t> dataBytes = std::nullopt);

// The directory's bytes for entries, for tests that write odd directories by hand.
std::string DirectoryBytes(const std::vector<FixtureEntry>& entries);

// n bytes of a pattern that depends on seed.
std::string Pattern(std::size_t n, unsigned seed);

// The bytes of a slot of the data file.
std::string SlotBytes(const std::string& img, std::uint32_t start, std::uint32_t length);

// What the game would trip over in the archive of the data file img, a line each naming the
// record and the kind of trip; empty when the game reads the archive as it should.
std::vector<std::string> GameTrips(const std::string& img);

}  // namespace sw::test
