// The handshake of a paused run over the program's standard input and output.
#include "tests/reliability/PausedRun.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace sw::test {
namespace {

// Set for the program that a PausedRun starts, so that PauseHere knows its output is ours.
constexpr const char* kPausedRunVariable = "SEKTORWERK_PAUSED_RUN";
// The byte that says "paused" one way and "go on" the other.
constexpr char kByte = 'p';

devtools::ProgramStart PausingStart(const std::filesystem::path& program,
                                    const std::vector<std::string>& arguments) {
  devtools::ProgramStart start;
  start.program = program;
  start.arguments = arguments;
  start.environment = {{kPausedRunVariable, "1"}};
  start.input = devtools::Stream::Pipe;
  start.output = devtools::Stream::Pipe;
  return start;
}

}  // namespace

PausedRun::PausedRun(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments)
    : program_(PausingStart(program, arguments)) {}

bool PausedRun::WaitForPause() {
  while (told_.empty()) {
    if (!program_.ReadOutput(told_)) {
      return false;
    }
  }
  told_.erase(0, 1);
  return true;
}

void PausedRun::Resume() {
  program_.Write(std::string(1, kByte));
}

int PausedRun::Wait() {
  return program_.Wait();  // a paused program reads the end of its input and goes on
}

void PauseHere() {
  if (std::getenv(kPausedRunVariable) == nullptr) {
    return;
  }
  char byte = kByte;
  ssize_t n = -1;
  do {
    n = ::write(STDOUT_FILENO, &byte, 1);
  } while (n < 0 && errno == EINTR);
  if (n != 1) {
    return;
  }
  do {
    n = ::read(STDIN_FILENO, &byte, 1);
  } while (n < 0 && errno == EINTR);
}

}  // namespace sw::test
