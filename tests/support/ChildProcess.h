#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace sw::test {

// A second process for a test, on every system: the test program itself, started again to
// run only the current test, with a role that the test's body asks for (ChildRole()) to do
// the child's part in place of its own. The two talk through the child's standard input
// and output: the child tells lines (TellParent) and waits for its input to end
// (WaitForParent); the parent hears them (Heard) and ends the input (Finish).
class ChildProcess {
 public:
  // Starts the child for the current test with role and one argument (a path, say).
  explicit ChildProcess(const std::string& role, const std::string& argument = {});
  // Ends the child's input and waits for it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  std::uint64_t Id() const noexcept;
  // Blocks until the child has told a line and returns it; empty when it ended without one.
  std::string Heard();
  // Ends the child's input and waits for the child to end; its exit code, 0 when its part of
  // the test passed.
  int Finish();
  // Everything the child wrote but its told lines: its test output, for a failure message.
  const std::string& Output() const noexcept { return output_; }

  struct System;  // the system's handles of the child and its two pipes

 private:
  // Reads more of the child's output; false at its end.
  bool ReadMore();

  std::unique_ptr<System> system_;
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

namespace detail {
// The environment variables that carry the role and the argument to the child.
inline constexpr const char* kRoleVariable = "SEKTORWERK_TEST_CHILD";
inline constexpr const char* kArgumentVariable = "SEKTORWERK_TEST_CHILD_ARGUMENT";
// The filter that runs only the current test.
std::string CurrentTestFilter();
}  // namespace detail

}  // namespace sw::test
