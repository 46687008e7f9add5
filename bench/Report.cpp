// Medians, timings and the rows that bench/run makes its table of.
#include "bench/Report.h"

#include <algorithm>
#include <cstdio>

namespace sw::bench {

// Reduces repeated samples to one figure and prints each result twice: as an aligned line to read
// and as a tab-separated line whose first field (@row, @rec, @mem or @peak) names its kind. The
// tagged lines carry plain seconds or KiB, while the readable ones scale them. The median sorts
// its own copy, gives 0 for no samples and averages the middle two of an even count, so 4, 1, 3, 2
// gives 2.5.
double Median(std::vector<double> samples) {
  if (samples.empty()) {
    return 0;
  }
  std::sort(samples.begin(), samples.end());
  const std::size_t mid = samples.size() / 2;
  return samples.size() % 2 == 1 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

// With 5 repetitions, a budget of 20000 and a size of 1000, the quotient 20 becomes 21 through the
// set low bit, and 21 is returned. At a size of 30000 it is 0, then 1, and the 5 stand. The size
// must not be 0, as it divides.
int RepetitionsFor(std::size_t size, std::size_t budget, int repetitions) {
  if (repetitions <= 1) {
    return 1;
  }
  return std::max(repetitions, static_cast<int>(std::min<std::size_t>(51, budget / size)) | 1);
}

void ReportRatio(const std::string& scenario, const std::string& baseline, double oursSeconds,
                 double baselineSeconds, double targetRatio) {
  // A baseline of 0 shows as ratio 0 instead of dividing by zero.
  const double ratio = baselineSeconds > 0 ? oursSeconds / baselineSeconds : 0;
  char target[32] = "";
  if (targetRatio > 0) {
    std::snprintf(target, sizeof target, " (target <= %.2f)", targetRatio);
  }
  std::printf("%-52s %10.3f ms   %-30s %10.3f ms   ratio %6.3f%s\n", scenario.c_str(),
              oursSeconds * 1e3, baseline.c_str(), baselineSeconds * 1e3, ratio, target);
  // The fields are read by position: scenario, baseline name, both times, target. A target of 0 is
  // still written here, though the readable line omits it.
  std::printf("@row\t%s\t%s\t%.9f\t%.9f\t%.3f\n", scenario.c_str(), baseline.c_str(), oursSeconds,
              baselineSeconds, targetRatio);
  std::fflush(stdout);
}

void ReportPerRecord(const std::string& scenario, const std::string& baseline,
                     double oursSecondsPerRecord, double baselineSecondsPerRecord,
                     double targetRatio) {
  const double ratio =
      baselineSecondsPerRecord > 0 ? oursSecondsPerRecord / baselineSecondsPerRecord : 0;
  char target[32] = "";
  if (targetRatio > 0) {
    std::snprintf(target, sizeof target, " (target <= %.2f)", targetRatio);
  }
  std::printf("%-52s %10.1f ns   %-30s %10.1f ns   ratio %6.3f%s\n", scenario.c_str(),
              oursSecondsPerRecord * 1e9, baseline.c_str(), baselineSecondsPerRecord * 1e9, ratio,
              target);
  // Twelve decimals keep fractions of a nanosecond: 2.5 ns is written as 0.000000002500.
  std::printf("@rec\t%s\t%s\t%.12f\t%.12f\t%.3f\n", scenario.c_str(), baseline.c_str(),
              oursSecondsPerRecord, baselineSecondsPerRecord, targetRatio);
  std::fflush(stdout);
}

void ReportMemory(const std::string& scenario, long oursKiB, long idleKiB, double targetMiB) {
  // The sign is always shown: 5120 KiB beside an idle 3072 gives +2.00 MiB, and a run below the
  // idle one shows a minus.
  std::printf("%-40s peak %8ld KiB, idle run %8ld KiB: %+.2f MiB (target <= +%.0f MiB)\n",
              scenario.c_str(), oursKiB, idleKiB, static_cast<double>(oursKiB - idleKiB) / 1024,
              targetMiB);
  std::printf("@mem\t%s\t%ld\t%ld\t%.0f\n", scenario.c_str(), oursKiB, idleKiB, targetMiB);
  std::fflush(stdout);
}

void ReportPeak(const std::string& scenario, long oursKiB, long idleKiB, double targetMiB) {
  std::printf("%-40s peak %8ld KiB, idle run %8ld KiB: %+.2f MiB (target: peak < %.0f MiB)\n",
              scenario.c_str(), oursKiB, idleKiB, static_cast<double>(oursKiB - idleKiB) / 1024,
              targetMiB);
  std::printf("@peak\t%s\t%ld\t%ld\t%.0f\n", scenario.c_str(), oursKiB, idleKiB, targetMiB);
  std::fflush(stdout);
}

}  // namespace sw::bench
