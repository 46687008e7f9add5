// A program that pauses at points of its own choosing until the process that started it says go.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "devtools/ProgramRun.h"

namespace sw::test {

// A program that stops at a point of its own choosing until this process lets it go on, so
// that the disk can be looked at in between. The two talk through the program's standard
// input and output (PauseHere is its side), so it writes nothing else to its output; it ends,
// let go or not, before this is destroyed.
class PausedRun {
 public:
  // arguments follow the program's own name.
  PausedRun(const std::filesystem::path& program, const std::vector<std::string>& arguments);

  // Waits until the program pauses (true) or ends without pausing (false).
  bool WaitForPause();
  // Lets a paused program go on.
  void Resume();
  // Waits for the program to end: its exit status, -1 when a signal ended it.
  int Wait();

 private:
  devtools::StartedProgram program_;
  std::string told_;  // what the program wrote and no pause has taken yet
};

// The program's side: tells the process that started it that it pauses, and waits for it to
// say go on. Does nothing in a program that PausedRun did not start.
void PauseHere();

}  // namespace sw::test
