// A job's progress on a window's progress bar.
#pragma once

#include "jobs/Progress.h"

namespace sw::platform {
class TProgressBar;
}  // namespace sw::platform

namespace sw::ui {

// A job's progress on a window's progress bar. The job calls it from its worker thread; each
// update is handed to the UI thread, in order, and reaches the bar there.
class ProgressBarSink : public jobs::ProgressSink {
 public:
  explicit ProgressBarSink(platform::TProgressBar& bar) : bar_(bar) {}

  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;

 private:
  platform::TProgressBar& bar_;
};

}  // namespace sw::ui
