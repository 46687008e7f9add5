// Measuring and printing: medians, one timed call, and the rows of the table.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace sw::bench {

double Median(std::vector<double> samples);

// How often to measure work of `size` units, at least `repetitions` times: small work takes
// little time each and is measured more often (up to 51, an odd count), so that its median
// holds; `budget` units is what the extra repetitions may add up to.
int RepetitionsFor(std::size_t size, std::size_t budget, int repetitions);

// Wall-clock seconds of one call.
template <class Work>
double TimeOnce(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Prints one measurement with its same-run baseline and their ratio, readably and as a line
// "@row<TAB>scenario<TAB>ours<TAB>baseline<TAB>target" (seconds) that bench/run collects. The
// target is shown beside the ratio (none when it is 0); nothing fails when it is missed.
void ReportRatio(const std::string& scenario, const std::string& baseline, double oursSeconds,
                 double baselineSeconds, double targetRatio);
// The same for figures per record (seconds per record), "@rec<TAB>...", shown in nanoseconds.
void ReportPerRecord(const std::string& scenario, const std::string& baseline,
                     double oursSecondsPerRecord, double baselineSecondsPerRecord,
                     double targetRatio);
// Peak memory of a run beside that of an idle run, in KiB; "@mem<TAB>..." for bench/run.
void ReportMemory(const std::string& scenario, long oursKiB, long idleKiB, double targetMiB);
// The same where the target bounds the whole peak, not what it adds: "@peak<TAB>...".
void ReportPeak(const std::string& scenario, long oursKiB, long idleKiB, double targetMiB);

}  // namespace sw::bench
