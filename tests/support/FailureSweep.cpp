// The points of a sweep tried in order, each named, until the first broken one.
#include "tests/support/FailureSweep.h"

#include <gtest/gtest.h>

namespace sw::test {

std::uint64_t FailAtEveryOperation(const std::string& what,
                                   const std::vector<TracedOperation>& trace, PastTheEnd past,
                                   const std::function<void(const FailurePoint&)>& failAt) {
  // A trace of three operations gives points 1 to 3, and with Tried also 4, which has no operation
  // to point to.
  const std::uint64_t last = trace.size() + (past == PastTheEnd::Tried ? 1 : 0);
  std::uint64_t tried = 0;
  for (std::uint64_t k = 1; k <= last; ++k) {
    const TracedOperation* operation = k <= trace.size() ? &trace[k - 1] : nullptr;
    // Stays in force to the end of this round, so failures inside failAt carry the point's name.
    SCOPED_TRACE(operation != nullptr
                     ? what + " at operation " + std::to_string(k) + ": " + Describe(*operation)
                     : what + " past the last operation");
    failAt({k, operation});
    ++tried;
    // This asks about the whole test, so a failure from before the sweep also ends it after one
    // point.
    if (::testing::Test::HasFailure()) {
      break;
    }
  }
  return tried;
}

}  // namespace sw::test
