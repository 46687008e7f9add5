// One directory scan of a game-size directory for a name that is not there, beside reading
// the same file start to end with plain read() through a buffer of the reader's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

// Shows the usual console table and keeps each benchmark's median real time in seconds.
class MedianCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        seconds_[name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      } else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1 && run.iterations > 0) {
        seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
  }
  double Seconds(const std::string& name) const {
    const auto found = seconds_.find(name);
    return found == seconds_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the two benchmarks are interleaved, so that a change in the machine's load
  // falls on both alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  const BenchOptions options = ParseBenchOptions(count, args.data());

  ScratchFolder scratch(options.scratchParent);
  GeneratorOptions generator;
  generator.entryCount = options.entries;
  generator.replacementCount = 0;
  generator.writeData = false;
  const GeneratedArchive archive = GenerateArchive(scratch.Path(), generator);
  const std::string wanted = "NotThere.dff";
  const std::size_t bufferSize = sw::platform::BufferedReader::DefaultBufferSize;

  const std::string scanName = "directory scan";
  const std::string readName = "plain read";
  const double minTime = options.repetitions > 1 ? 0.02 : 0.001;
  benchmark::RegisterBenchmark(scanName.c_str(),
                               [&](benchmark::State& state) {
                                 std::size_t matches = 0;
                                 for (auto _ : state) {
                                   sw::archive::ScanDirectory(
                                       archive.img, wanted,
                                       [&](const sw::archive::MatchedRecord&) { ++matches; });
                                 }
                                 benchmark::DoNotOptimize(matches);
                               })
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(minTime)
      ->Repetitions(options.repetitions)
      ->DisplayAggregatesOnly(true);
  benchmark::RegisterBenchmark(readName.c_str(),
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   raw::ReadWhole(archive.dir, bufferSize);
                                 }
                               })
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(minTime)
      ->Repetitions(options.repetitions)
      ->DisplayAggregatesOnly(true);

  // Warm: both read the same file from the page cache.
  raw::ReadWhole(archive.dir, bufferSize);
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  const std::string records = std::to_string(archive.entries.size());
  ReportRatio("directory scan, " + records + " records",
              "plain read(), " + std::to_string(bufferSize / 1024) + " KiB buffer",
              collector.Seconds(scanName), collector.Seconds(readName), 1.3);
  return 0;
}
