// The sweep driver: every point in order, the one past the end when asked, a stop at the first
// broken point, and each point named where it fails.
#include "tests/support/FailureSweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace sw::test {
namespace {

const std::vector<TracedOperation> kTrace = {
    {DiskOp::Open, "gta3.dir"}, {DiskOp::Write, "gta3.img"}, {DiskOp::Commit, "a.txd"}};

TEST(FailureSweepTest, EveryOperationIsAPointInTurnAndThePointPastTheEndOnlyWhenAsked) {
  for (const PastTheEnd past : {PastTheEnd::Skipped, PastTheEnd::Tried}) {
    std::vector<std::uint64_t> points;
    std::vector<const TracedOperation*> operations;
    const std::uint64_t tried =
        FailAtEveryOperation("import", kTrace, past, [&](const FailurePoint& point) {
          points.push_back(point.k);
          operations.push_back(point.operation);
        });
    if (past == PastTheEnd::Skipped) {
      EXPECT_EQ(points, (std::vector<std::uint64_t>{1, 2, 3}));
      EXPECT_EQ(operations,
                (std::vector<const TracedOperation*>{&kTrace[0], &kTrace[1], &kTrace[2]}));
    } else {
      EXPECT_EQ(points, (std::vector<std::uint64_t>{1, 2, 3, 4}));
      EXPECT_EQ(operations,
                (std::vector<const TracedOperation*>{&kTrace[0], &kTrace[1], &kTrace[2], nullptr}));
    }
    EXPECT_EQ(tried, points.size());
  }
}

TEST(FailureSweepTest, TheSweepStopsAtTheFirstBrokenPointAndNamesIt) {
  // A broken point fails the test, so the sweep runs in a second process.
  if (ChildRole() == "sweep") {
    FailAtEveryOperation("import", kTrace, PastTheEnd::Tried, [](const FailurePoint& point) {
      TellParent("point " + std::to_string(point.k));
      EXPECT_NE(point.k, 2U) << "the check of the point";
    });
    return;
  }
  ChildProcess child("sweep");
  EXPECT_EQ(child.Heard(), "point 1");
  EXPECT_EQ(child.Heard(), "point 2");
  EXPECT_EQ(child.Heard(), "") << "the sweep went on past a broken point";
  EXPECT_NE(child.Finish(), 0);
  EXPECT_NE(child.Output().find("the check of the point"), std::string::npos) << child.Output();
  EXPECT_NE(child.Output().find("import at operation 2: write gta3.img"), std::string::npos)
      << child.Output();
}

}  // namespace
}  // namespace sw::test
