#pragma once

#include <cstdint>

#include "platform/FileError.h"

namespace sw::test {

// Test builds link this seam as the file layer's fault point. It counts every file operation
// and can make one of them fail.
enum class FaultKind {
  IoError,      // the k-th operation fails with EIO
  CrashOnWrite  // the process ends at once (_exit) at the k-th write, before it is made
};

// Counting starts anew; the k-th operation (1-based) of the kind's sort fails.
// For IoError every operation counts, for CrashOnWrite only writes.
void ArmFault(FaultKind kind, std::uint64_t k);
// Counting starts anew and nothing fails.
void DisarmFault();
// Operations counted since the last Arm/Disarm (for IoError: all, for CrashOnWrite: writes).
std::uint64_t CountedOperations();
// Whether the armed fault has fired.
bool FaultFired();

}  // namespace sw::test
