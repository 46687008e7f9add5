// One directory scan of a game-size directory for a name that is not there, beside reading
// the same file start to end with plain read() through a buffer of the reader's size.
//
// Each iteration does both, one right after the other, in turns first, so that a change in the
// machine's load falls on both alike; the iteration's time is that of the pair, and the two
// halves are kept as counters. Their medians over the repetitions are set side by side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/DirectoryScan.h"
#include "bench/ArchiveGenerator.h"
#include "bench/BenchOptions.h"
#include "bench/RawWork.h"
#include "bench/Report.h"
#include "bench/ScratchFolder.h"
#include "platform/BufferedReader.h"

namespace {

using namespace sw::bench;

const std::string kScan = "scan_us";
const std::string kRead = "read_us";

// Shows the usual console table and keeps the medians of both counters.
class PairCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (median || single) {
        scanSeconds = run.counters.at(kScan).value / 1e6;
        readSeconds = run.counters.at(kRead).value / 1e6;
      }
    }
  }

  double scanSeconds = 0;
  double readSeconds = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const BenchOptions options = ParseBenchOptions(argc, argv);

  ScratchFolder scratch(options.scratchParent);
  GeneratorOptions generator;
  generator.entryCount = options.entries;
  generator.replacementCount = 0;
  generator.writeData = false;
  const GeneratedArchive archive = GenerateArchive(scratch.Path(), generator);
  const std::string wanted = "NotThere.dff";
  const std::size_t bufferSize = sw::platform::BufferedReader::DefaultBufferSize;

  benchmark::RegisterBenchmark(
      "directory scan, then plain read",
      [&](benchmark::State& state) {
        double scan = 0;
        double read = 0;
        std::size_t matches = 0;
        bool scanFirst = true;
        for (auto _ : state) {
          auto scanOnce = [&] {
            scan += TimeOnce([&] {
              sw::archive::ScanDirectory(archive.img, wanted,
                                         [&](const sw::archive::MatchedRecord&) { ++matches; });
            });
          };
          auto readOnce = [&] {
            read += TimeOnce([&] { raw::ReadWhole(archive.dir, bufferSize); });
          };
          const double before = scan + read;
          if (scanFirst) {
            scanOnce();
            readOnce();
          } else {
            readOnce();
            scanOnce();
          }
          scanFirst = !scanFirst;
          state.SetIterationTime(scan + read - before);
        }
        benchmark::DoNotOptimize(matches);
        state.counters[kScan] = benchmark::Counter(scan * 1e6, benchmark::Counter::kAvgIterations);
        state.counters[kRead] = benchmark::Counter(read * 1e6, benchmark::Counter::kAvgIterations);
      })
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(options.repetitions > 1 ? 0.05 : 0.001)
      ->Repetitions(options.repetitions)
      ->DisplayAggregatesOnly(true);

  // Warm: both read the same file from the page cache.
  raw::ReadWhole(archive.dir, bufferSize);
  PairCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  ReportRatio("directory scan, " + std::to_string(archive.entries.size()) + " records",
              "plain read(), " + std::to_string(bufferSize / 1024) + " KiB buffer",
              collector.scanSeconds, collector.readSeconds, 1.3);
  return 0;
}
