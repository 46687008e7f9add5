/*
 * Starts the program as a child process and collects its exit status and output. Spawn file
 * actions give it /dev/null as input and two files in a temporary folder as output and error. With
 * files instead of pipes nothing has to be drained while the child runs, so the parent waits first
 * and reads afterwards.
 */
#include "tests/cli/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "tests/support/TempFolder.h"

namespace sw::cli::test {
namespace {

// Closes the file actions however the spawn ends.
struct FileActions {
  posix_spawn_file_actions_t actions{};
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  // A copy would destroy the same actions twice.
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
};

}  // namespace

std::filesystem::path ProgramPath() {
  return SW_CLI_PROGRAM;
}

ProgramRun RunProgram(const std::vector<std::string>& args,
                      const std::filesystem::path& workingFolder) {
  const sw::test::TempFolder capture;
  const std::string outFile = capture / "out";
  const std::string errFile = capture / "err";
  const std::string program = ProgramPath().string();

  FileActions files;
  posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files.actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&files.actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  if (!workingFolder.empty()) {
    // Changes the folder in the child only; the tests keep theirs.
    posix_spawn_file_actions_addchdir_np(&files.actions, workingFolder.c_str());
  }
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) {
    // These pointers lead into the strings of words, which must stay unchanged until the spawn.
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), &files.actions, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  int wait = 0;
  // A signal can interrupt the wait before the child has ended; then it is taken up again.
  while (::waitpid(child, &wait, 0) < 0 && errno == EINTR) {
  }
  ProgramRun run;
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  // Both files must be read before capture goes out of scope.
  run.out = sw::test::ReadBytes(outFile);
  run.err = sw::test::ReadBytes(errFile);
  return run;
}

}  // namespace sw::cli::test
