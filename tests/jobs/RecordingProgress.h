// A progress sink that records every report, and can act between two files of a run.
#pragma once

#include <functional>
#include <vector>

#include "jobs/Progress.h"

namespace sw::jobs::test {

// Records every progress report; onPosition, when set, runs at each position report, so that
// a test can look at (or change) the disk between two files of a run.
struct RecordingProgress : ProgressSink {
  std::vector<int> maxima;
  std::vector<int> positions;
  std::function<void(int)> onPosition;

  void SetMaximum(int maximum) override { maxima.push_back(maximum); }
  void SetPosition(int position) override {
    positions.push_back(position);
    if (onPosition) {
      onPosition(position);
    }
  }
};

}  // namespace sw::jobs::test
