#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace sw::test {
namespace {

// Marks a told line among the child's test output.
constexpr std::string_view kToldMark = "@@sektorwerk-child: ";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::string ChildRole() {
  return Variable(detail::kRoleVariable);
}

std::string ChildArgument() {
  return Variable(detail::kArgumentVariable);
}

void TellParent(const std::string& line) {
  std::fflush(stdout);
  std::printf("\n%s%s\n", std::string(kToldMark).c_str(), line.c_str());
  std::fflush(stdout);
}

void WaitForParent() {
  while (std::fgetc(stdin) != EOF) {
  }
}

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
    if (!ReadMore()) {
      output_ += pending_;
      pending_.clear();
      return {};
    }
  }
}

namespace detail {

std::string CurrentTestFilter() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) {
    throw std::logic_error("a child process is started from inside a test only");
  }
  return std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
}

}  // namespace detail
}  // namespace sw::test
