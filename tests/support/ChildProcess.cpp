// The test program started again for the current test, and the two sides' talk.
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace sw::test {
namespace {

// The environment variables that carry the role and the argument to the child.
constexpr const char* kRoleVariable = "SEKTORWERK_TEST_CHILD";
constexpr const char* kArgumentVariable = "SEKTORWERK_TEST_CHILD_ARGUMENT";

// Marks a told line among the child's test output.
constexpr std::string_view kToldMark = "@@sektorwerk-child: ";

// An unset variable and an empty one read the same, which is why the role is empty in an ordinary
// run.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The filter that runs only the current test.
std::string CurrentTestFilter() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // GoogleTest has no current test outside a running one, and without its name the child could not
  // be limited to it.
  if (test == nullptr) {
    throw std::logic_error("a child process is started from inside a test only");
  }
  return std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
}

devtools::ProgramStart ChildStart(const std::string& role, const std::string& argument) {
  devtools::ProgramStart start;
  start.program = devtools::ThisProgram();
  start.arguments = {CurrentTestFilter()};
  start.environment = {{kRoleVariable, role}, {kArgumentVariable, argument}};
  start.input = devtools::Stream::Pipe;
  start.output = devtools::Stream::Pipe;
  start.error = devtools::Stream::Output;
  return start;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& role, const std::string& argument)
    : program_(ChildStart(role, argument)) {}

ChildProcess::~ChildProcess() {
  Finish();
}

std::string ChildRole() {
  return Variable(kRoleVariable);
}

std::string ChildArgument() {
  return Variable(kArgumentVariable);
}

void TellParent(const std::string& line) {
  std::fflush(stdout);
  // The leading newline puts the mark at the start of a line even when test output left one
  // unfinished. The flush after it matters because stdout into a pipe is buffered, and the parent
  // would otherwise keep waiting.
  std::printf("\n%s%s\n", std::string(kToldMark).c_str(), line.c_str());
  std::fflush(stdout);
}

void WaitForParent() {
  // Bytes that arrive are dropped; only the end of input counts.
  while (std::fgetc(stdin) != EOF) {
  }
}

// Complete lines already in pending_ are used up before more is read. If it holds "ok", a told
// line and "more" without a newline, the first goes to output_, the told text is returned without
// its mark, and "more" stays for the next call.
std::string ChildProcess::Heard() {
  for (;;) {
    std::size_t end = 0;
    while ((end = pending_.find('\n')) != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      if (line.rfind(kToldMark, 0) == 0) {
        return line.substr(kToldMark.size());
      }
      output_ += line + '\n';
    }
    if (!program_.ReadOutput(pending_)) {
      // At the end of the output a last line without a newline is kept as test output.
      output_ += pending_;
      pending_.clear();
      return {};
    }
  }
}

int ChildProcess::Finish() {
  if (!finished_) {
    finished_ = true;
    // The input ends first, since a child in WaitForParent would not exit otherwise. Hearing it
    // out then keeps the child from blocking on a full pipe and completes output_ before the wait.
    program_.EndInput();
    while (!Heard().empty()) {
    }
    exitCode_ = program_.Wait();
  }
  return exitCode_;
}

}  // namespace sw::test
