// The fault disk's counting, tracing and hook, and where its armed fault fires.
#include "tests/support/FaultDisk.h"

#include <unistd.h>

#include <utility>

namespace sw::test {

std::string Describe(const TracedOperation& operation) {
  return std::string(DiskOpName(operation.op)) + " " + operation.path;
}

void FaultDisk::Arm(std::uint64_t k, FaultMode mode, platform::DiskError error, bool onlyWrites) {
  // Disarmed first and armed last, so an operation that starts in between is not judged by
  // half-set values.
  armed_ = false;
  counted_ = 0;
  fired_ = false;
  target_ = k;
  mode_ = mode;
  error_ = error;
  onlyWrites_ = onlyWrites;
  armed_ = true;
}

void FaultDisk::Disarm() {
  armed_ = false;
  counted_ = 0;
  fired_ = false;
}

TracedOperation FaultDisk::Faulted() const {
  const std::lock_guard lock(mutex_);
  return faulted_;
}

void FaultDisk::Trace(bool on) {
  const std::lock_guard lock(mutex_);
  tracing_ = on;
  if (on) {
    trace_.clear();
  }
}

std::vector<TracedOperation> FaultDisk::Traced() const {
  const std::lock_guard lock(mutex_);
  return trace_;
}

void FaultDisk::SetHook(std::function<void(const TracedOperation&)> hook) {
  const std::lock_guard lock(mutex_);
  // Shared, so that a hook replaced while Before is calling it lives until that call returns.
  hook_ = hook ? std::make_shared<const Hook>(std::move(hook)) : nullptr;
}

platform::SystemError FaultDisk::Before(DiskOp op, const std::filesystem::path& path) {
  const TracedOperation operation{op, path.string()};
  std::shared_ptr<const Hook> hook;
  {
    const std::lock_guard lock(mutex_);
    if (tracing_) {
      trace_.push_back(operation);
    }
    hook = hook_;
  }
  // Called without the lock, so the hook may use this disk's other methods. It also runs before
  // the count, so a hook that arms a fault can hit this very operation.
  if (hook) {
    (*hook)(operation);
  }
  // Operations passed over here are not counted. With onlyWrites_ and k at 2, the run open, write,
  // sync, write fails at its second write.
  if (!armed_ || (onlyWrites_ && op != DiskOp::Write)) {
    return {};
  }
  const std::uint64_t n = ++counted_;
  const FaultMode mode = mode_;
  const bool hit = mode == FaultMode::FromThenOn ? n >= target_ : n == target_;
  if (!hit) {
    return {};
  }
  // Ends at once, with no destructors run and no buffers flushed, as a crash would.
  if (mode == FaultMode::EndProcess) {
    ::_exit(CrashExitStatus);
  }
  // Only the first hit is recorded; under FromThenOn later ones fail without replacing it.
  if (!fired_.exchange(true)) {
    const std::lock_guard lock(mutex_);
    faulted_ = operation;
  }
  return {error_.load(), 0};
}

std::vector<TracedOperation> TraceRun(FaultDisk& disk, const std::function<void()>& job) {
  // An armed fault would cut the run short, and the trace must show it whole.
  disk.Disarm();
  disk.Trace(true);
  job();
  std::vector<TracedOperation> trace = disk.Traced();
  disk.Trace(false);
  return trace;
}

}  // namespace sw::test
