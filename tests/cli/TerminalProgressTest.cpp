// The terminal's progress bar: when it shows, how often it redraws, and its wiping.
#include "cli/TerminalProgress.h"

#include <gtest/gtest.h>

#include <string>

namespace sw::cli {
namespace {

using namespace std::chrono_literals;

// What the bar wrote, all of it.
struct Written {
  std::string text;
  TerminalProgress::Writer Function() {
    return [this](std::string_view piece) { text += piece; };
  }
  std::string str() const { return text; }
};

// A clock that moves only when the test says so.
struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  TerminalProgress::Clock Function() {
    return [this] { return now; };
  }
};

TEST(TerminalProgressTest, ARunShorterThanALongOneDrawsNothing) {
  FakeClock clock;
  Written out;
  {
    TerminalProgress progress(true, out.Function(), clock.Function());
    progress.SetMaximum(3);
    for (int i = 1; i <= 3; ++i) {
      clock.now += 100ms;
      progress.SetPosition(i);
    }
    progress.Finish();
  }
  EXPECT_EQ(out.str(), "");
}

TEST(TerminalProgressTest, ALongRunDrawsTheBarAndWipesItAtTheEnd) {
  FakeClock clock;
  Written out;
  TerminalProgress progress(true, out.Function(), clock.Function());
  progress.SetMaximum(4);
  clock.now += TerminalProgress::LongRun;
  progress.SetPosition(1);
  const std::string first = out.str();
  EXPECT_EQ(first, "\r[" + std::string(10, '#') + std::string(30, '.') + "] 1 von 4 Dateien");

  progress.SetPosition(2);  // too soon after the last drawing
  EXPECT_EQ(out.str(), first);
  progress.SetPosition(4);  // the end is always drawn
  EXPECT_NE(out.str().find("\r[" + std::string(40, '#') + "] 4 von 4 Dateien"), std::string::npos);

  progress.Finish();
  const std::string wipe = "\r" + std::string(first.size() - 1, ' ') + "\r";
  EXPECT_TRUE(out.str().ends_with(wipe));
  progress.Finish();  // once only
  EXPECT_TRUE(out.str().ends_with("Dateien" + wipe));
}

TEST(TerminalProgressTest, NoTerminalNoBarHoweverLongTheRun) {
  FakeClock clock;
  Written out;
  TerminalProgress progress(false, out.Function(), clock.Function());
  progress.SetMaximum(2);
  clock.now += 10s;
  progress.SetPosition(1);
  progress.SetPosition(2);
  progress.Finish();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace sw::cli
