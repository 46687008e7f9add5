#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/reliability/ProgramRun.h"

namespace sw::test {

// A program that stops at a point of its own choosing until this process lets it go on, so
// that the disk can be looked at in between. It learns the two descriptors of the handshake
// from PauseHere (its side); it ends, let go or not, before this is destroyed.
class PausedRun {
 public:
  PausedRun(const std::filesystem::path& program, const std::vector<std::string>& arguments);
  ~PausedRun();
  PausedRun(const PausedRun&) = delete;
  PausedRun& operator=(const PausedRun&) = delete;

  // Waits until the program pauses (true) or ends without pausing (false).
  bool WaitForPause();
  // Lets a paused program go on.
  void Resume();
  // Waits for the program to end: its exit status, -1 when a signal ended it.
  int Wait();

 private:
  pid_t pid_ = -1;
  OwnedFd paused_;  // the program writes a byte here when it pauses
  OwnedFd resume_;  // and waits for a byte from here
};

// The program's side: tells the process that started it that it pauses, and waits for it to
// say go on. Does nothing in a program that PausedRun did not start.
void PauseHere();

}  // namespace sw::test
