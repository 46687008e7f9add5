// The peak resident size of this process.
#include "bench/PeakMemory.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace sw::bench {

long PeakKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace sw::bench
