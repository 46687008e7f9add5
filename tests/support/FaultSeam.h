#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileError.h"

namespace sw::test {

// Test builds link this seam as the file layer's fault point. It counts every file operation
// and can make one of them fail.
enum class FaultKind {
  IoError,          // the k-th operation fails with EIO
  CrashOnWrite,     // the process ends at once (_exit) at the k-th write, before it is made
  CrashAtOperation  // the process ends at once (_exit) at the k-th operation of any kind
};

// The exit status of a process that the seam ended.
inline constexpr int CrashExitStatus = 86;

// Counting starts anew; the k-th operation (1-based) of the kind's sort fails.
// For IoError and CrashAtOperation every operation counts, for CrashOnWrite only writes.
void ArmFault(FaultKind kind, std::uint64_t k);
// Counting starts anew and nothing fails.
void DisarmFault();
// Operations counted since the last Arm/Disarm (for CrashOnWrite: writes, otherwise all).
std::uint64_t CountedOperations();
// Whether the armed fault has fired.
bool FaultFired();

// One file operation as the file layer announced it.
struct TracedOperation {
  platform::FileOp op;
  std::string path;
};
// The operation that the armed IoError made fail, once it has fired.
TracedOperation FaultedOperation();

// While on, every operation is kept in order (cleared when it is switched on), so that a test
// can tell what the k-th one is.
void TraceOperations(bool on);
std::vector<TracedOperation> TracedOperations();

// Called at every operation, on the thread that makes it, before the fault decision; the file
// layer waits for it. An empty function removes it. The hook may start file operations itself
// (on any thread); it is called for those too.
void SetOperationHook(std::function<void(platform::FileOp, const std::string&)> hook);

}  // namespace sw::test
