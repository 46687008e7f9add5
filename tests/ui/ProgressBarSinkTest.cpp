#include "platform/gui/ProgressBarSink.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <thread>

#include "tests/ui/GuiTestSupport.h"

namespace sw::platform {
namespace {

TEST(ProgressBarSink, UpdatesFromAWorkerThreadReachTheBarOnTheUiThreadInOrder) {
  QProgressBar bar;
  bar.setValue(0);
  ProgressBarSink sink(&bar);
  std::thread worker([&sink] {
    sink.SetMaximum(3);
    for (int position = 1; position <= 3; ++position) {
      sink.SetPosition(position);
    }
  });
  worker.join();
  EXPECT_EQ(bar.value(), 0) << "nothing reaches the bar off the UI thread";
  ASSERT_TRUE(test::SpinUntil([&] { return bar.value() == 3; }));
  EXPECT_EQ(bar.maximum(), 3);
}

TEST(ProgressBarSink, ARunWithNoFilesShowsAnEmptyBarNotABusyOne) {
  QProgressBar bar;
  bar.setValue(0);
  ProgressBarSink sink(&bar);
  sink.SetMaximum(0);
  ASSERT_TRUE(test::SpinUntil([&] { return bar.maximum() != 100; }));
  EXPECT_GT(bar.maximum(), bar.minimum());
  EXPECT_EQ(bar.value(), 0);
}

}  // namespace
}  // namespace sw::platform
