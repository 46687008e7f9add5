/*
 * Finds and starts programs with posix_spawn and collects how they ended. RunProgram goes the
 * whole way: it looks the name up, spawns the program with output and error joined in one pipe,
 * reads to end of file and only then reaps the process. StartProgram returns once the child is
 * started, so its caller has to hand the pid to WaitForProgram. Pipes made here are close-on-exec
 * and reach a child only through the moves recorded in SpawnActions.
 */
#include "tests/reliability/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// The arguments as the C vector that exec takes; the strings must outlive it.
std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  return argv;
}

// File actions of a spawn, destroyed when they go.
class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  // The duplicate that dup2 makes is not close-on-exec, so it stays open in the started program
  // while its source closes. Moves are carried out in the order they were added.
  void Move(int from, int to) { ::posix_spawn_file_actions_adddup2(&actions_, from, to); }
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

pid_t Spawn(const fs::path& program, const std::vector<std::string>& arguments,
            const SpawnActions& actions) {
  std::vector<char*> argv = ArgumentVector(arguments);
  pid_t pid = -1;
  const int error =
      ::posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
  // posix_spawn returns the error number rather than setting errno, so the returned value goes
  // into the exception.
  if (error != 0) {
    throw std::system_error(error, std::generic_category(), "cannot start " + program.string());
  }
  return pid;
}

}  // namespace

OwnedFd::~OwnedFd() {
  Close();
}

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

int OwnedFd::Release() noexcept {
  // Leaving -1 behind keeps the source's destructor from closing a descriptor that now has another
  // owner.
  return std::exchange(fd_, -1);
}

void OwnedFd::Close() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

Pipe MakePipe() {
  int fds[2] = {-1, -1};
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  return {OwnedFd(fds[0]), OwnedFd(fds[1])};
}

std::optional<fs::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  // The system folders come last, so a match on PATH wins. With PATH unset the text starts with a
  // colon, and the empty first part is skipped by the end > at test.
  folders += ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::size_t at = 0;
  while (at <= folders.size()) {
    // After the last colon find gives npos, which min turns into the size. For "/a:/b" at goes 0,
    // 3, 6, and 6 is past the size of 5, which ends the loop.
    const std::size_t end = std::min(folders.find(':', at), folders.size());
    const fs::path candidate = fs::path(folders.substr(at, end - at)) / name;
    if (end > at && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    at = end + 1;
  }
  return std::nullopt;
}

ProgramResult RunProgram(const std::vector<std::string>& arguments) {
  const std::optional<fs::path> program = FindProgram(arguments.at(0));
  if (!program) {
    return {127, arguments[0] + ": not found"};
  }
  Pipe output = MakePipe();
  SpawnActions actions;
  actions.Move(output.write.Get(), STDOUT_FILENO);
  actions.Move(output.write.Get(), STDERR_FILENO);
  const pid_t pid = Spawn(*program, arguments, actions);
  // The parent's own write end has to close before the reading starts; while it is open, read
  // would never report end of file.
  output.write.Close();

  ProgramResult result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(output.read.Get(), buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  // Waiting comes after the reading because a child that fills the pipe blocks until someone
  // empties it and would never exit.
  result.status = WaitForProgram(pid);
  return result;
}

pid_t StartProgram(const fs::path& program, const std::vector<std::string>& arguments,
                   const std::vector<std::pair<int, int>>& moves) {
  SpawnActions actions;
  for (const auto& [from, to] : moves) {
    actions.Move(from, to);
  }
  return Spawn(program, arguments, actions);
}

int WaitForProgram(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sw::test
