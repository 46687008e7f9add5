/*
 * Keeps one process-wide fault plan and consults it at each file operation the file layer
 * announces. FaultPoint first records the operation and fetches the hook under the mutex, then
 * calls the hook unlocked, and last counts the operation and decides: 0 lets it go ahead, EIO
 * fails it, and the crash kinds end the process on the spot. Plan and counters are atomics, while
 * trace, hook and faulted operation share the mutex.
 */
#include "tests/support/FaultSeam.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/FaultPoint.h"

namespace sw::test {
namespace {

using Hook = std::function<void(platform::FileOp, const std::string&)>;

std::atomic<int> armedKind{-1};
std::atomic<std::uint64_t> target{0};
std::atomic<std::uint64_t> counted{0};
std::atomic<bool> fired{false};

std::mutex mutex;  // guards what follows
TracedOperation faulted{platform::FileOp::Open, {}};
bool tracing = false;
std::vector<TracedOperation> trace;
// Copied out before it is called, so that a hook that makes operations on another thread
// while this one waits for it does not wait for itself.
std::shared_ptr<const Hook> hook;

}  // namespace

void ArmFault(FaultKind kind, std::uint64_t k) {
  counted = 0;
  fired = false;
  target = k;
  armedKind = static_cast<int>(kind);
}

// With -1 no kind matches in FaultPoint, so reaching the old target returns 0; operations are
// still counted, from zero.
void DisarmFault() {
  armedKind = -1;
  counted = 0;
  fired = false;
}

std::uint64_t CountedOperations() {
  return counted;
}
bool FaultFired() {
  return fired;
}

TracedOperation FaultedOperation() {
  const std::lock_guard lock(mutex);
  return faulted;
}

void TraceOperations(bool on) {
  const std::lock_guard lock(mutex);
  tracing = on;
  if (on) {
    trace.clear();
  }
}

std::vector<TracedOperation> TracedOperations() {
  const std::lock_guard lock(mutex);
  return trace;
}

void SetOperationHook(Hook newHook) {
  const std::lock_guard lock(mutex);
  hook = newHook ? std::make_shared<const Hook>(std::move(newHook)) : nullptr;
}

}  // namespace sw::test

namespace sw::platform::detail {

int FaultPoint(FileOp op, const std::filesystem::path& path) noexcept {
  using test::FaultKind;
  std::shared_ptr<const test::Hook> hook;
  {
    const std::lock_guard lock(test::mutex);
    if (test::tracing) {
      test::trace.push_back({op, path.string()});
    }
    hook = test::hook;
  }
  if (hook) {
    (*hook)(op, path.string());
  }
  const int kind = test::armedKind.load();
  if (kind == static_cast<int>(FaultKind::CrashOnWrite)) {
    if (op != FileOp::Write) {
      return 0;
    }
    if (++test::counted == test::target.load()) {
      ::_exit(test::CrashExitStatus);
    }
    return 0;
  }
  // Testing for equality makes the fault strike once: with k = 3, operations 1 and 2 go ahead, the
  // third fails, and the fourth, n = 4, goes ahead again.
  const std::uint64_t n = ++test::counted;
  if (n != test::target.load()) {
    return 0;
  }
  if (kind == static_cast<int>(FaultKind::CrashAtOperation)) {
    ::_exit(test::CrashExitStatus);
  }
  if (kind == static_cast<int>(FaultKind::IoError)) {
    {
      const std::lock_guard lock(test::mutex);
      test::faulted = {op, path.string()};
    }
    // Set after faulted is filled, so that whoever sees fired as true also reads the operation
    // that belongs to it.
    test::fired = true;
    return EIO;
  }
  return 0;
}

}  // namespace sw::platform::detail
