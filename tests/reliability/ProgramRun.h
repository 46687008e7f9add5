#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sw::test {

// A file descriptor, closed when it goes.
class OwnedFd {
 public:
  explicit OwnedFd(int fd = -1) noexcept : fd_(fd) {}
  ~OwnedFd();
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.Release()) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept;
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;

  int Get() const noexcept { return fd_; }
  int Release() noexcept;
  void Close() noexcept;

 private:
  int fd_;
};

// Both ends of a new pipe, each closed on exec.
struct Pipe {
  OwnedFd read, write;
};
Pipe MakePipe();

// How a program run ended: its exit status (-1 when a signal ended it) and what it wrote to its
// standard output and error.
struct ProgramResult {
  int status = -1;
  std::string output;
};

// The path of a program of that name on PATH or in the system's own folders (where root's tools
// are kept), when there is one.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

// Runs arguments[0] (found as FindProgram does) with exactly these arguments, no shell between,
// and waits for it to end. A program that cannot be started ends with status 127.
ProgramResult RunProgram(const std::vector<std::string>& arguments);

// Starts program with these arguments, its standard output and error inherited; each pair of
// `moves` puts the first descriptor at the second's number in the child. Throws when the
// program cannot be started.
pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::vector<std::pair<int, int>>& moves);
// Waits for a started program to end: its exit status, -1 when a signal ended it.
int WaitForProgram(pid_t pid);

}  // namespace sw::test
