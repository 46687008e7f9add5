#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileError.h"
#include "tests/support/FaultSeam.h"

namespace sw::test {

// The file operations of one unfaulted run of job, in order.
std::vector<TracedOperation> TraceRun(const std::function<void()>& job);

// Runs job in a child process with a crash armed at its k-th file operation and gives back the
// child's exit status (CrashExitStatus when the crash came; 0 when the job ended, 1 when it
// raised an error; -1 when the child died otherwise).
int RunCrashingChild(std::uint64_t k, const std::function<void()>& job);

const char* OpName(platform::FileOp op);
std::string Describe(const TracedOperation& operation);

// Whether index i of trace lies inside the copy of a file to `to`: from its copy step to its
// rename.
bool InsideCopyTo(const std::vector<TracedOperation>& trace, std::size_t i, const std::string& to);

// What a crash left in the archive's folder, kept for the figures a test prints.
struct LeftoverTally {
  int runs = 0;
  int stagingFolders = 0;       // a hidden staging folder beside the backup folder
  int stagedFiles = 0;          // files in them (copies that never reached the backup folder)
  int temporaryDirBackups = 0;  // a hidden, half-made copy of the directory file
  std::string Summary() const;
};

}  // namespace sw::test
