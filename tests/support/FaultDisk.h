// A disk that counts and traces every operation and fails the one it is armed for.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Disk.h"
#include "platform/StackedDisk.h"

namespace sw::test {

// The operations as the tests name them.
using platform::DiskOp;
using platform::DiskOpName;

// One disk operation as a test disk saw it.
struct TracedOperation {
  DiskOp op;
  std::string path;
};
std::string Describe(const TracedOperation& operation);

enum class FaultMode {
  Once,        // the k-th operation fails; the ones after it go ahead
  FromThenOn,  // the k-th operation and every one after it fail, as after a crash
  EndProcess   // the process ends at once (_exit) at the k-th operation, before it is made
};

// The exit status of a process that the fault disk ended.
inline constexpr int CrashExitStatus = 86;

// A disk that counts every operation and can make one of them fail, with a chosen error.
// Hand it to the code under test in place of the host's disk, which it stacks on.
class FaultDisk : public platform::StackedDisk {
 public:
  explicit FaultDisk(platform::Disk& inner = platform::HostDisk()) : StackedDisk(inner) {}

  // Counting starts anew; the k-th operation (1-based) of those counted fails as mode says.
  // With onlyWrites, only writes are counted.
  void Arm(std::uint64_t k, FaultMode mode = FaultMode::Once,
           platform::DiskError error = platform::DiskError::Io, bool onlyWrites = false);
  // Counting starts anew and nothing fails.
  void Disarm();
  std::uint64_t Counted() const { return counted_; }
  bool Fired() const { return fired_; }
  // The operation that the armed fault failed first, once it has fired.
  TracedOperation Faulted() const;

  // While on, every operation is kept in order (cleared when it is switched on).
  void Trace(bool on);
  std::vector<TracedOperation> Traced() const;

  // Called at every operation, on the thread that makes it, before the fault decision; the
  // operation waits for it. The hook may make operations itself (on any thread).
  void SetHook(std::function<void(const TracedOperation&)> hook);

  platform::SystemError Before(DiskOp op, const std::filesystem::path& path) override;

 private:
  using Hook = std::function<void(const TracedOperation&)>;

  std::atomic<bool> armed_{false};
  std::atomic<std::uint64_t> target_{0};
  std::atomic<std::uint64_t> counted_{0};
  std::atomic<bool> fired_{false};
  std::atomic<FaultMode> mode_{FaultMode::Once};
  std::atomic<platform::DiskError> error_{platform::DiskError::Io};
  std::atomic<bool> onlyWrites_{false};

  mutable std::mutex mutex_;  // guards what follows
  TracedOperation faulted_{DiskOp::Open, {}};
  bool tracing_ = false;
  std::vector<TracedOperation> trace_;
  // Copied out before it is called, so that a hook that makes operations on another thread
  // while this one waits for it does not wait for itself.
  std::shared_ptr<const Hook> hook_;
};

// The operations of one unfaulted run of job on disk, in order.
std::vector<TracedOperation> TraceRun(FaultDisk& disk, const std::function<void()>& job);

}  // namespace sw::test
