// The options every benchmark program takes, parsed.
#include "bench/BenchOptions.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace sw::bench {
namespace {

// Turns the command line into a BenchOptions that starts from the struct's defaults. Arguments are
// taken from left to right and a later one overwrites an earlier one: --smoke --reps=3 gives 3
// repetitions, --reps=3 --smoke gives 1. An unknown argument or text that does not parse as a
// number ends in Usage, which exits with status 2, so the code after such a call needs no error
// path.
[[noreturn]] void Usage(const char* program, std::string_view bad) {
  std::fprintf(stderr,
               "%s: unknown argument '%.*s'\n"
               "usage: %s [--smoke] [--entries=N] [--files=N,N,...] [--reps=N] "
               "[--large-mib=N] [--sizes=N,N,...] [--list-records=N] "
               "[--contents-records=N,N,...] [--dir=PATH] [--sparse]\n",
               program, static_cast<int>(bad.size()), bad.data(), program);
  std::exit(2);
}

std::size_t Number(const char* program, std::string_view arg, std::string_view text) {
  std::size_t value = 0;
  std::size_t used = 0;
  try {
    value = std::stoul(std::string(text), &used);
  } catch (const std::exception&) {
    Usage(program, arg);
  }
  // stoul stops at the first character it cannot use without failing: "12x" gives 12 with used at
  // 2, short of the text's 3 characters.
  if (used != text.size()) {
    Usage(program, arg);
  }
  return value;
}

std::vector<std::size_t> Numbers(const char* program, std::string_view arg, std::string_view list) {
  std::vector<std::size_t> numbers;
  std::stringstream items{std::string(list)};
  // An empty item, as in "1,,2", reaches Number and ends the program; an empty list gives an empty
  // vector.
  for (std::string item; std::getline(items, item, ',');) {
    numbers.push_back(Number(program, arg, item));
  }
  return numbers;
}

}  // namespace

BenchOptions ParseBenchOptions(int argc, char** argv) {
  BenchOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The keys include the '=', so a bare "--reps" matches none, while "--reps=" gives a present
    // but empty value, which Number rejects.
    auto value = [&](std::string_view key) -> std::optional<std::string_view> {
      if (arg.substr(0, key.size()) == key) {
        return arg.substr(key.size());
      }
      return std::nullopt;
    };
    if (arg == "--smoke") {
      options.entries = 300;
      options.importCounts = {1, 10, 100};
      options.repetitions = 1;
      options.largeEntryMiB = 4;
      options.directorySizes = {300, 3000, 30000};
      options.listRecords = 20000;
      options.contentsSizes = {300, 3000};
    } else if (arg == "--sparse") {
      options.sparse = true;
    } else if (auto n = value("--entries=")) {
      options.entries = Number(argv[0], arg, *n);
    } else if (auto n = value("--reps=")) {
      options.repetitions = static_cast<int>(Number(argv[0], arg, *n));
    } else if (auto n = value("--large-mib=")) {
      options.largeEntryMiB = Number(argv[0], arg, *n);
    } else if (auto path = value("--dir=")) {
      options.scratchParent = std::string(*path);
    } else if (auto list = value("--files=")) {
      options.importCounts = Numbers(argv[0], arg, *list);
    } else if (auto sizes = value("--sizes=")) {
      options.directorySizes = Numbers(argv[0], arg, *sizes);
    } else if (auto n = value("--list-records=")) {
      options.listRecords = Number(argv[0], arg, *n);
    } else if (auto sizes = value("--contents-records=")) {
      options.contentsSizes = Numbers(argv[0], arg, *sizes);
    } else {
      Usage(argv[0], arg);
    }
  }
  // --reps=0 parses as a number, so it is raised to 1 here.
  if (options.repetitions < 1) {
    options.repetitions = 1;
  }
  return options;
}

}  // namespace sw::bench
