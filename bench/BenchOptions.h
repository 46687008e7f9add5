// What every benchmark program takes on its command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sw::bench {

// What every benchmark program takes on its command line.
struct BenchOptions {
  std::size_t entries = 8000;                           // --entries=N
  std::vector<std::size_t> importCounts{1, 100, 1000};  // --files=1,100,1000
  int repetitions = 7;                                  // --reps=N
  std::uint64_t largeEntryMiB = 256;                    // --large-mib=N
  // Directories of these sizes, for what a directory's size costs.
  std::vector<std::size_t> directorySizes{8000, 80000, 800000};  // --sizes=N,N,...
  std::size_t listRecords = 1000000;                             // --list-records=N
  // The directories the contents window is opened on: the game's size and a large one.
  std::vector<std::size_t> contentsSizes{16000, 800000};  // --contents-records=N,N,...
  std::filesystem::path scratchParent;                    // --dir=PATH (default: the temp folder)
  // --sparse: a data file of which only the slots of the files to import are written, with
  // slots small enough that it ends within 4 GiB, for archives of many entries (--entries=).
  bool sparse = false;
};

// Parses the options above; --smoke first sets a small archive and one repetition, so that
// every measurement runs once, quickly. Unknown arguments end the program with a usage text.
BenchOptions ParseBenchOptions(int argc, char** argv);

}  // namespace sw::bench
