// Synthetic archive pairs of game size for the benchmarks, and files to import into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sw::bench {

struct GeneratorOptions {
  std::size_t entryCount = 8000;
  // How many entries get a replacement file; they are spread evenly over the directory.
  std::size_t replacementCount = 1000;
  std::uint64_t seed = 20240601;
  // Off: only the directory is written, for measurements that never read the data file.
  bool writeData = true;
  // With writeData: only the slots of the entries with replacement files are written, the rest
  // of the data file is left a hole of its full length, so that a directory of any size needs
  // little disk.
  bool sparseData = false;
  // The longest slot drawn, in sectors: smaller for large directories, whose data file would
  // otherwise end past 4 GiB, where the game reads nothing and no import writes.
  std::uint32_t maxSlotSectors = 400;
  // With largerCount > 0: a second folder of replacement files for the entries of
  // Selection(largerOf), the same files but that largerCount of them, spread evenly, are 1 to 3
  // sectors larger than their slots. The first folder and the archive stay as they are.
  std::size_t largerOf = 0;
  std::size_t largerCount = 0;
  // With newCount > 0: a folder of that many files of 1 to 4 sectors (mostly not in whole
  // sectors) under names no entry has, for an import that adds them. The archive and the other
  // folders stay as they are.
  std::size_t newCount = 0;
};

struct GeneratedEntry {
  std::string name;
  std::uint32_t start = 0;             // sectors
  std::uint32_t length = 0;            // sectors
  std::uint64_t replacementBytes = 0;  // 0: no replacement file
  std::uint64_t largerBytes = 0;       // its file in the folder of larger files; 0: none there
};

// An archive pair of synthetic model and texture entries in a folder, and a folder of
// replacement files, each named after its entry and no larger than the entry's slot (and when
// asked, a second folder in which some are larger).
struct GeneratedArchive {
  std::string img;
  std::string dir;
  std::string replacementFolder;
  // With GeneratorOptions::largerCount: the folder with some files larger than their slots, and
  // the names it has files for, in directory order.
  std::string largerFolder;
  std::vector<std::string> largerSelection;
  // With GeneratorOptions::newCount: the folder of files no entry has, and those files as the
  // entries an import that adds them in this order makes (each after the one before, from the
  // data file's end; length 0, as no slot of theirs is in the directory yet).
  std::string newFolder;
  std::vector<GeneratedEntry> newEntries;
  std::vector<GeneratedEntry> entries;  // directory order, which is also data file order
  std::vector<std::size_t> replaced;    // indices of the entries with a replacement file

  std::uint64_t DataBytes() const;
  // The names of count entries with replacement files, spread evenly over them.
  std::vector<std::string> Selection(std::size_t count) const;
  const GeneratedEntry& Entry(const std::string& name) const;
  GeneratedEntry& Entry(const std::string& name);
};

// Names like a game's model and texture files (mixed case, "Name123.dff" beside "name123.txd",
// at most 23 characters), no two alike even ignoring case (an import with backup refuses such
// twins), but for a few names that stand twice; a few zero-length entries; slot lengths of 1..400
// sectors, skewed towards small ones, about 30 sectors on average. Only entries with unique names
// and non-empty slots get replacement files. The same options give the same archive.
GeneratedArchive GenerateArchive(const std::filesystem::path& folder,
                                 const GeneratorOptions& options);

// An archive of records entries in folder (made when it is not there), without replacement
// files, its data file a hole of its full length: for what reads only the directory.
GeneratedArchive GenerateListedArchive(const std::filesystem::path& folder, std::size_t records);

// A few small entries around one entry named "Huge.txd" of entryBytes (rounded up to whole
// sectors), with a replacement file of exactly the slot's size.
GeneratedArchive GenerateLargeEntryArchive(const std::filesystem::path& folder,
                                           std::uint64_t entryBytes);

// The first bytes of the slot of entry in the data file and of its replacement file, for
// checking that a job really wrote what it was given.
std::string SlotHead(const GeneratedArchive& archive, const GeneratedEntry& entry);
std::string ReplacementHead(const GeneratedEntry& entry);
// What the generator wrote at the head of entry's slot.
std::string OriginalHead(const GeneratedEntry& entry);

}  // namespace sw::bench
