/*
 * Lets a test crash a job at a chosen file operation. A clean run is traced first to list the
 * operations; the job then runs again in a forked child with the crash armed, and the parent
 * learns the outcome from the exit status. The other helpers put trace entries and leftover counts
 * into words, or place an index within a file's copy.
 */
#include "tests/reliability/FaultRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <exception>

namespace sw::test {

std::vector<TracedOperation> TraceRun(const std::function<void()>& job) {
  DisarmFault();
  TraceOperations(true);
  job();
  std::vector<TracedOperation> trace = TracedOperations();
  TraceOperations(false);
  return trace;
}

int RunCrashingChild(std::uint64_t k, const std::function<void()>& job) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Armed after the fork, so the parent process keeps running without a fault.
    ArmFault(FaultKind::CrashAtOperation, k);
    try {
      job();
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  if (child < 0) {
    return -1;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* OpName(platform::FileOp op) {
  using platform::FileOp;
  switch (op) {
    case FileOp::Open:
      return "open";
    case FileOp::Create:
      return "create";
    case FileOp::Read:
      return "read";
    case FileOp::Write:
      return "write";
    case FileOp::Truncate:
      return "truncate";
    case FileOp::Rename:
      return "rename";
    case FileOp::Delete:
      return "delete";
    case FileOp::Copy:
      return "copy";
    case FileOp::CreateFolder:
      return "create folder";
    case FileOp::RemoveFolder:
      return "remove folder";
  }
  return "?";
}

std::string Describe(const TracedOperation& operation) {
  return std::string(OpName(operation.op)) + " " + operation.path;
}

bool InsideCopyTo(const std::vector<TracedOperation>& trace, std::size_t i, const std::string& to) {
  // Walks back from i itself to the nearest copy or rename of `to`. With the copy at 4 and the
  // rename at 7, index 7 still counts as inside, because a rename at i is passed over, while index
  // 8 meets the rename first and is outside.
  for (std::size_t j = i + 1; j-- > 0;) {
    if (trace[j].path == to && trace[j].op == platform::FileOp::Copy) {
      return true;
    }
    if (trace[j].path == to && trace[j].op == platform::FileOp::Rename && j < i) {
      return false;
    }
  }
  return false;
}

std::string LeftoverTally::Summary() const {
  return std::to_string(runs) + " crashes; left behind in the archive's folder: a staging folder " +
         std::to_string(stagingFolders) + " times (holding " + std::to_string(stagedFiles) +
         " unfinished copies in all), a temporary directory backup file " +
         std::to_string(temporaryDirBackups) + " times";
}

}  // namespace sw::test
