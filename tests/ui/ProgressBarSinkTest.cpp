// Progress from a worker thread reaching a window's bar on the UI thread, in order.
#include "ui/ProgressBarSink.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/gui/Controls.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Screen.h"

namespace sw::ui {
namespace {

// The sink is declared after the bar it writes to, and the bar after its window, so they are
// destroyed in the reverse order.
class ProgressBarSinkTest : public ::testing::Test {
 protected:
  platform::TForm host{"Host", "", 240, 40};
  platform::TProgressBar bar{host, "ProgressBar1", {8, 8, 217, 16}, platform::BarStyle::Smooth};
  ProgressBarSink sink{bar};
};

TEST_F(ProgressBarSinkTest, UpdatesFromAWorkerThreadReachTheBarOnTheUiThreadInOrder) {
  std::thread worker([this] {
    sink.SetMaximum(3);
    for (int position = 1; position <= 3; ++position) {
      sink.SetPosition(position);
    }
  });
  // After the join every update has been sent, yet this thread has handled none of them, so the
  // position is still 0.
  worker.join();
  EXPECT_EQ(bar.Position(), 0) << "nothing reaches the bar off the UI thread";
  ASSERT_TRUE(sw::test::SpinUntil([&] { return bar.Position() == 3; }));
  EXPECT_EQ(bar.Max(), 3);
}

TEST_F(ProgressBarSinkTest, ARunWithNoFilesShowsAnEmptyBarNotABusyOne) {
  sink.SetMaximum(0);
  // Waits for the maximum to leave 100, the value it has before the update arrives.
  ASSERT_TRUE(sw::test::SpinUntil([&] { return bar.Max() != 100; }));
  EXPECT_EQ(bar.Max(), 0);
  const sw::test::ShownBar shown = sw::test::Shown(bar);
  // Qt draws a bar whose minimum and maximum are both 0 as busy, so the toolkit's range must
  // differ from the bar's own Max of 0.
  EXPECT_GT(shown.max, shown.min);
  EXPECT_EQ(shown.value, 0);
}

}  // namespace
}  // namespace sw::ui
