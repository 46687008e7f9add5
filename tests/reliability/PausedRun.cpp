#include "tests/reliability/PausedRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace sw::test {
namespace {

// Where the started program finds the two ends of the handshake.
constexpr int kPausedFd = 3;
constexpr int kResumeFd = 4;

bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) >= 0;
}

// One byte through fd; false when the other side is gone.
bool Send(int fd) {
  const char byte = 'p';
  ssize_t n = -1;
  do {
    n = ::write(fd, &byte, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1;
}

bool Receive(int fd) {
  char byte = 0;
  ssize_t n = -1;
  do {
    n = ::read(fd, &byte, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1;
}

}  // namespace

PausedRun::PausedRun(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments) {
  Pipe paused = MakePipe();
  Pipe resume = MakePipe();
  pid_ = StartProgram(program, arguments,
                      {{paused.write.Get(), kPausedFd}, {resume.read.Get(), kResumeFd}});
  // Only the program holds its ends now: it sees the end of the pipe when this side closes.
  paused_ = std::move(paused.read);
  resume_ = std::move(resume.write);
}

PausedRun::~PausedRun() {
  if (pid_ >= 0) {
    resume_.Close();  // a paused program goes on and ends
    WaitForProgram(pid_);
  }
}

bool PausedRun::WaitForPause() {
  return Receive(paused_.Get());
}

void PausedRun::Resume() {
  Send(resume_.Get());
}

int PausedRun::Wait() {
  resume_.Close();
  const int status = WaitForProgram(pid_);
  pid_ = -1;
  return status;
}

void PauseHere() {
  if (IsOpen(kPausedFd) && IsOpen(kResumeFd) && Send(kPausedFd)) {
    Receive(kResumeFd);
  }
}

}  // namespace sw::test
