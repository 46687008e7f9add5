// Directory scans of a game-size directory, each beside two baselines that read the same file
// start to end with plain read() through a buffer of the reader's size: one that looks at no
// byte, and the least a correct look-up does, which decodes every record and compares its name
// (bench/PlainScan). The wanted names come from the directory's own mix: one name that is there,
// and one that is not but starts with the directory's most common first byte. The scan passes
// over a record whose first name byte differs from the wanted name's at a glance; with the
// commonest first byte it looks closer at as many records as any look-up in this directory
// makes it, not at the few that a rare first letter would share.
//
// Each iteration does a scan and both baselines, one right after the other, each in turn first,
// so that a change in the machine's load falls on all alike; the iteration's time is that of
// the three, and each is kept as a counter. Their medians over the repetitions are set side by
// side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/DirectoryScan.h"
#include "bench/ArchiveGenerator.h"
#include "bench/BenchOptions.h"
#include "bench/PlainScan.h"
#include "bench/RawWork.h"
#include "bench/Report.h"
#include "bench/ScratchFolder.h"
#include "platform/BufferedReader.h"

namespace {

using namespace sw::bench;

const std::string kScan = "scan_us";
const std::string kRead = "read_us";
const std::string kPlain = "plain_us";

struct Seconds {
  double scan = 0;
  double read = 0;
  double plain = 0;
};

// Shows the usual console table and keeps the medians of the counters of each benchmark.
class PairCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (median || single) {
        seconds[run.run_name.function_name] = {run.counters.at(kScan).value / 1e6,
                                               run.counters.at(kRead).value / 1e6,
                                               run.counters.at(kPlain).value / 1e6};
      }
    }
  }

  std::map<std::string, Seconds> seconds;
};

struct Wanted {
  std::string label;  // how the scenario names it
  std::string name;
  std::size_t matches = 0;  // how many records carry it

  std::string BenchName() const {
    return "directory scan for " + label + ", plain read, plain scan";
  }
};

// A name of the directory, from its middle, that starts with its most common first byte, and a
// name with that first byte that is not there.
std::array<Wanted, 2> WantedNames(const GeneratedArchive& archive) {
  std::array<std::size_t, 256> counts{};
  for (const GeneratedEntry& e : archive.entries) {
    ++counts[static_cast<unsigned char>(e.name.front())];
  }
  const auto common =
      static_cast<char>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  std::vector<std::string> sharing;
  for (const GeneratedEntry& e : archive.entries) {
    if (e.name.front() == common) {
      sharing.push_back(e.name);
    }
  }
  const std::string missing = std::string(1, common) + "_not_there.dff";
  if (std::find(sharing.begin(), sharing.end(), missing) != sharing.end()) {
    throw std::runtime_error("the generated directory holds " + missing);
  }
  const std::string present = sharing[sharing.size() / 2];
  const auto copies = static_cast<std::size_t>(std::count(sharing.begin(), sharing.end(), present));
  return {Wanted{"name there", present, copies},
          Wanted{"name missing, first byte '" + std::string(1, common) + "'", missing, 0}};
}

int RunScans(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const BenchOptions options = ParseBenchOptions(argc, argv);

  ScratchFolder scratch(options.scratchParent);
  GeneratorOptions generator;
  generator.entryCount = options.entries;
  generator.replacementCount = 0;
  generator.writeData = false;
  const GeneratedArchive archive = GenerateArchive(scratch.Path(), generator);
  constexpr std::size_t bufferSize = sw::platform::BufferedReader::DefaultBufferSize;
  const std::array<Wanted, 2> wanted = WantedNames(archive);
  const auto sharing = std::count_if(
      archive.entries.begin(), archive.entries.end(),
      [&](const GeneratedEntry& e) { return e.name.front() == wanted[1].name.front(); });
  std::printf("wanted: %s (there), %s (missing); %td of %zu names start with '%c'\n",
              wanted[0].name.c_str(), wanted[1].name.c_str(), sharing, archive.entries.size(),
              wanted[1].name.front());

  for (const Wanted& w : wanted) {
    benchmark::RegisterBenchmark(
        w.BenchName().c_str(),
        [&archive, &w](benchmark::State& state) {
          Seconds sum;
          std::size_t matches = 0;
          const std::array<std::function<void()>, 3> each = {
              [&] {
                sum.scan += TimeOnce([&] {
                  sw::archive::ScanDirectory(archive.img, w.name,
                                             [&](const sw::archive::MatchedRecord&) { ++matches; });
                });
              },
              [&] { sum.read += TimeOnce([&] { raw::ReadWhole(archive.dir, bufferSize); }); },
              [&] {
                sum.plain += TimeOnce(
                    [&] { matches += raw::FindNamed(archive.dir, w.name, bufferSize).size(); });
              }};
          std::size_t first = 0;
          for (auto _ : state) {
            const double before = sum.scan + sum.read + sum.plain;
            for (std::size_t i = 0; i < each.size(); ++i) {
              each[(first + i) % each.size()]();
            }
            first = (first + 1) % each.size();
            state.SetIterationTime(sum.scan + sum.read + sum.plain - before);
          }
          benchmark::DoNotOptimize(matches);
          for (const auto& [name, total] :
               {std::pair{&kScan, sum.scan}, {&kRead, sum.read}, {&kPlain, sum.plain}}) {
            state.counters[*name] =
                benchmark::Counter(total * 1e6, benchmark::Counter::kAvgIterations);
          }
        })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(options.repetitions > 1 ? 0.05 : 0.001)
        ->Repetitions(options.repetitions)
        ->DisplayAggregatesOnly(true);
  }

  // Warm, so that all read the same file from the page cache; and each scan finds what it must.
  raw::ReadWhole(archive.dir, bufferSize);
  for (const Wanted& w : wanted) {
    std::size_t matches = 0;
    sw::archive::ScanDirectory(archive.img, w.name,
                               [&](const sw::archive::MatchedRecord&) { ++matches; });
    const std::size_t plain = raw::FindNamed(archive.dir, w.name, bufferSize).size();
    if (matches != w.matches || plain != w.matches) {
      throw std::runtime_error("the scans for " + w.name + " found " + std::to_string(matches) +
                               " and " + std::to_string(plain) + " records, not " +
                               std::to_string(w.matches));
    }
  }
  PairCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  // The target stands against the baseline that does what a look-up must; the read beside it
  // shows what reading the bytes alone costs.
  for (const Wanted& w : wanted) {
    const Seconds& s = collector.seconds.at(w.BenchName());
    const std::string scenario =
        "directory scan of " + std::to_string(archive.entries.size()) + " records, " + w.label;
    ReportRatio(scenario, "plain read(), " + std::to_string(bufferSize / 1024) + " KiB buffer",
                s.scan, s.read, 0);
    ReportRatio(scenario, "plain scan: every record decoded, name compared", s.scan, s.plain, 1.3);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunScans(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
