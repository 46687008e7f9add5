/*
 * Runs the current test again in a child process on Linux, joined to this one by two pipes. The
 * constructor spawns the running executable with a filter for the test and an environment that
 * carries the role and argument. ReadMore appends the child's output to pending_, while Finish
 * closes the child's input, hears it out and reaps it, in that order. The destructor does the same
 * when the test has not.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/ChildProcess.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace sw::test {

// Owns the parent's pipe ends, with -1 for one that is not held. As a member already built, it
// also closes them when the constructor throws after a failed spawn.
struct ChildProcess::System {
  pid_t pid = -1;
  int input = -1;   // the write end of the child's standard input
  int output = -1;  // the read end of its standard output and error

  ~System() {
    for (const int fd : {input, output}) {
      if (fd >= 0) {
        ::close(fd);
      }
    }
  }
};

namespace {

[[noreturn]] void Fail(const char* what, int error) {
  throw std::system_error(error, std::generic_category(), what);
}

// The ends of a new pipe, closed on exec.
void MakePipe(int (&ends)[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    Fail("pipe2", errno);
  }
}

// This process's environment with the child's role and argument in place of any others.
std::vector<std::string> ChildEnvironment(const std::string& role, const std::string& argument) {
  std::vector<std::string> entries;
  const std::string roleEntry = std::string(detail::kRoleVariable) + "=";
  const std::string argumentEntry = std::string(detail::kArgumentVariable) + "=";
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // The "=" is part of the compared prefix, so a variable whose name merely begins with the same
    // text is kept.
    if (text.rfind(roleEntry, 0) != 0 && text.rfind(argumentEntry, 0) != 0) {
      entries.push_back(text);
    }
  }
  entries.push_back(roleEntry + role);
  entries.push_back(argumentEntry + argument);
  return entries;
}

// The pointers lead into texts, which must stay alive and unchanged until the spawn has returned.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& role, const std::string& argument)
    : system_(std::make_unique<System>()) {
  int input[2];
  int output[2];
  MakePipe(input);
  MakePipe(output);
  system_->input = input[1];
  system_->output = output[0];

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the duplicates on 0, 1 and 2 survive the exec. The child thus keeps no write end of its
  // own input, which would hold off the end of file it waits for.
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  std::vector<std::string> arguments = {"/proc/self/exe", detail::CurrentTestFilter()};
  std::vector<std::string> environment = ChildEnvironment(role, argument);
  const std::vector<char*> argv = Pointers(arguments);
  const std::vector<char*> envp = Pointers(environment);
  const int spawned =
      ::posix_spawn(&system_->pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
  // The child's ends are closed whether or not the spawn worked. A write end of the output left
  // open here would keep read from ever reporting the end.
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  ::close(output[1]);
  if (spawned != 0) {
    Fail("posix_spawn", spawned);
  }
}

ChildProcess::~ChildProcess() {
  if (system_->pid > 0 && !finished_) {
    Finish();
  }
}

std::uint64_t ChildProcess::Id() const noexcept {
  return static_cast<std::uint64_t>(system_->pid);
}

bool ChildProcess::ReadMore() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(system_->output, buffer, sizeof buffer);
    if (got > 0) {
      pending_.append(buffer, static_cast<std::size_t>(got));
      return true;
    }
    // False means the end of the output or a read error; a read interrupted by a signal is tried
    // again.
    if (got == 0 || errno != EINTR) {
      return false;
    }
  }
}

int ChildProcess::Finish() {
  if (finished_) {
    return exitCode_;
  }
  finished_ = true;
  ::close(system_->input);
  // Marked as closed so that System's destructor does not close the number again, when it may
  // belong to another file.
  system_->input = -1;
  while (!Heard().empty()) {
  }
  int status = 0;
  while (::waitpid(system_->pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal gets 128 plus the signal number, as shells report it: SIGKILL, 9,
  // gives 137, so it is never taken for a pass.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exitCode_;
}

}  // namespace sw::test
