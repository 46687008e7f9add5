// The one driver of the sweeps that fail a run at each of its disk operations in turn.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/FaultDisk.h"

namespace sw::test {

// One point of a sweep: the k-th disk operation of the run (1-based) fails, or none when k is
// past the run's last operation.
struct FailurePoint {
  std::uint64_t k = 0;
  const TracedOperation* operation = nullptr;  // as the whole run made it; null past its end
};

// Whether a sweep also tries once past the run's last operation, where nothing fails: a cut
// after the end, or a run that must come out whole.
enum class PastTheEnd { Skipped, Tried };

// For every operation of trace, a whole unfaulted run's operations in order (see TraceRun),
// calls failAt, which makes a fresh scene, fails its run at that point (a fault disk armed at
// k, a crash disk cut there, a run paused there in another process) and checks what must hold
// wherever the run stopped. Each point runs under a trace that names it ("<what> at operation
// k: <operation>"). The sweep stops at the first point after which the test has a failure, so
// that one broken point is shown in full and not a hundred times. Returns the points tried.
std::uint64_t FailAtEveryOperation(const std::string& what,
                                   const std::vector<TracedOperation>& trace, PastTheEnd past,
                                   const std::function<void(const FailurePoint&)>& failAt);

}  // namespace sw::test
