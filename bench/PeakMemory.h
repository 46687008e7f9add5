// The peak resident size of this process.
#pragma once

namespace sw::bench {

// This process's peak resident size in KiB: VmHWM from /proc, or the rusage figure where there
// is no /proc.
long PeakKiB();

}  // namespace sw::bench
