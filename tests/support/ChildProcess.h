// A second process for a test: the test program again, running only the current test in a role.
#pragma once

#include <cstdint>
#include <string>

#include "devtools/ProgramRun.h"

namespace sw::test {

// The test program itself, started again to run only the current test, with a role that the
// test's body asks for (ChildRole()) to do the child's part in place of its own. The two talk
// through the child's standard input and output: the child tells lines (TellParent) and waits
// for its input to end (WaitForParent); the parent hears them (Heard) and ends the input
// (Finish).
class ChildProcess {
 public:
  // Starts the child for the current test with role and one argument (a path, say).
  explicit ChildProcess(const std::string& role, const std::string& argument = {});
  // Ends the child's input and waits for it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  std::uint64_t Id() const noexcept { return program_.Id(); }
  // Blocks until the child has told a line and returns it; empty when it ended without one.
  std::string Heard();
  // Ends the child's input and waits for the child to end; its exit code, 0 when its part of
  // the test passed.
  int Finish();
  // Everything the child wrote but its told lines: its test output, for a failure message.
  const std::string& Output() const noexcept { return output_; }

 private:
  devtools::StartedProgram program_;
  std::string pending_;  // output read but not yet split into lines
  std::string output_;
  bool finished_ = false;
  int exitCode_ = 0;
};

// The role this process was started for by a ChildProcess; empty in a test program's own run.
std::string ChildRole();
// The argument it was started with.
std::string ChildArgument();
// The child's side: tells the parent one line.
void TellParent(const std::string& line);
// The child's side: returns when the parent has ended the child's input.
void WaitForParent();

}  // namespace sw::test
