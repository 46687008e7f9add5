// Starting a program on POSIX systems: posix_spawn, with pipes and the null device around it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>
#include <thread>
#include <utility>

#include "devtools/ProgramRun.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace sw::devtools {
namespace {

// A descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const noexcept { return fd_; }
  void Close() noexcept {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

 private:
  int fd_ = -1;
};

[[noreturn]] void Fail(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

// Both ends of a new pipe, each closed on exec (the program's end is put in place by dup2,
// which clears that for the copy).
std::pair<Descriptor, Descriptor> MakePipe() {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    Fail(errno, "pipe2");
  }
  return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// The file actions of a spawn, destroyed when they go.
class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  void Put(int from, int to) { ::posix_spawn_file_actions_adddup2(&actions_, from, to); }
  void OpenNull(int to, int flags) {
    ::posix_spawn_file_actions_addopen(&actions_, to, "/dev/null", flags, 0);
  }
  void ChangeFolder(const std::filesystem::path& folder) {
    ::posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
  }
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

// The texts as the C vector that exec takes; the texts must outlive it.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// This process's environment with the variables given in place of any of the same name.
std::vector<std::string> EnvironmentFor(const ProgramStart& start) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const auto& [variable, value] : start.environment) {
      replaced |= name == variable;
    }
    if (!replaced) {
      entries.emplace_back(text);
    }
  }
  for (const auto& [variable, value] : start.environment) {
    std::string entry = variable;
    entry += '=';
    entry += value;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

struct StartedProgram::System {
  pid_t pid = -1;
  Descriptor input;   // the write end of the program's standard input
  Descriptor output;  // the read end of its standard output
  Descriptor error;   // the read end of its standard error
};

StartedProgram::StartedProgram(const ProgramStart& start)
    : system_(std::make_unique<System>()), output_(start.output), error_(start.error) {
  SpawnActions actions;
  // The program's ends of its pipes, closed here once it has started.
  std::vector<Descriptor> programEnds;
  const auto lead = [&](Stream stream, int fd, bool programReads, Descriptor& ours) {
    if (stream == Stream::Nothing) {
      actions.OpenNull(fd, programReads ? O_RDONLY : O_WRONLY);
    } else if (stream == Stream::Pipe) {
      auto [read, write] = MakePipe();
      actions.Put(programReads ? read.Get() : write.Get(), fd);
      ours = std::move(programReads ? write : read);
      programEnds.push_back(std::move(programReads ? read : write));
    } else if (stream == Stream::Output && fd == STDERR_FILENO) {
      actions.Put(STDOUT_FILENO, STDERR_FILENO);
    }
  };
  lead(start.input, STDIN_FILENO, true, system_->input);
  lead(start.output, STDOUT_FILENO, false, system_->output);
  lead(start.error, STDERR_FILENO, false, system_->error);
  if (!start.workingFolder.empty()) {
    actions.ChangeFolder(start.workingFolder);
  }

  std::vector<std::string> arguments = {start.program.string()};
  arguments.insert(arguments.end(), start.arguments.begin(), start.arguments.end());
  std::vector<std::string> environment = EnvironmentFor(start);
  const std::vector<char*> argv = Pointers(arguments);
  const std::vector<char*> envp = Pointers(environment);
  const int spawned = ::posix_spawn(&system_->pid, start.program.c_str(), actions.Get(), nullptr,
                                    argv.data(), envp.data());
  if (spawned != 0) {
    Fail(spawned, "cannot start " + start.program.string());
  }
}

StartedProgram::~StartedProgram() {
  Wait();
}

std::uint64_t StartedProgram::Id() const noexcept {
  return static_cast<std::uint64_t>(system_->pid);
}

bool StartedProgram::Write(std::string_view bytes) {
  // A program that no longer reads its input must not end this process with SIGPIPE: the
  // signal is held back for this thread while it writes, and taken if the write raised it.
  sigset_t pipeSignal;
  sigset_t before;
  ::sigemptyset(&pipeSignal);
  ::sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  bool written = true;
  while (!bytes.empty()) {
    const ssize_t n = ::write(system_->input.Get(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      written = false;
      if (errno == EPIPE) {
        const timespec now{};
        ::sigtimedwait(&pipeSignal, nullptr, &now);
      }
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return written;
}

void StartedProgram::EndInput() {
  system_->input.Close();
}

namespace {

bool ReadFrom(const Descriptor& fd, std::string& text) {
  if (fd.Get() < 0) {
    return false;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0 || errno != EINTR) {
      return false;
    }
  }
}

}  // namespace

bool StartedProgram::ReadOutput(std::string& text) {
  return ReadFrom(system_->output, text);
}

bool StartedProgram::ReadError(std::string& text) {
  return ReadFrom(system_->error, text);
}

namespace {

int StatusOf(int wait) {
  return WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
}

}  // namespace

int StartedProgram::WaitForEnd() {
  int wait = 0;
  while (::waitpid(system_->pid, &wait, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return StatusOf(wait);
}

bool StartedProgram::WaitFor(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!status_) {
    int wait = 0;
    const pid_t ended = ::waitpid(system_->pid, &wait, WNOHANG);
    if (ended == system_->pid) {
      status_ = StatusOf(wait);
    } else if (ended < 0 && errno != EINTR) {
      status_ = -1;
    } else if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return true;
}

void StartedProgram::Kill() {
  if (!status_) {
    ::kill(system_->pid, SIGKILL);
  }
}

std::filesystem::path ThisProgram() {
  return std::filesystem::read_symlink("/proc/self/exe");
}

}  // namespace sw::devtools
