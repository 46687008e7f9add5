// The second process of a test: its role, its told lines, and its failures.
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace sw::test {
namespace {

TEST(ChildProcessTest, TheChildRunsTheSameTestInItsRoleAndTellsTheParent) {
  // Both processes run this same body: the child finds its role set and takes this branch, while
  // the parent finds it empty and goes on to start the child.
  if (ChildRole() == "echo") {
    TellParent("heard " + ChildArgument());
    WaitForParent();
    return;
  }
  EXPECT_EQ(ChildRole(), "");
  ChildProcess child("echo", "Brücke.txd");
  EXPECT_EQ(child.Heard(), "heard Brücke.txd");
  EXPECT_EQ(child.Finish(), 0) << child.Output();
  EXPECT_NE(child.Output().find("[  PASSED  ] 1 test"), std::string::npos) << child.Output();
}

TEST(ChildProcessTest, AFailureInTheChildsPartEndsItWithAnErrorCodeAndItsOutput) {
  if (ChildRole() == "fail") {
    ADD_FAILURE() << "the child's own check";
    return;
  }
  ChildProcess child("fail");
  // Nothing is told in this role, so the wait for a line ends with the empty string once the child
  // is gone.
  EXPECT_EQ(child.Heard(), "");
  EXPECT_NE(child.Finish(), 0);
  EXPECT_NE(child.Output().find("the child's own check"), std::string::npos) << child.Output();
}

}  // namespace
}  // namespace sw::test
