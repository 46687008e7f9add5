// The progress bar of a run on standard error, shown only for long runs on a terminal.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "jobs/Progress.h"

namespace sw::cli {

// The progress bar of a run on standard error: drawn only when that is a terminal, and only
// once the run has lasted LongRun, so that short runs and scripts see nothing. Redrawn at most
// every RedrawInterval, and wiped from the line when the run ends.
class TerminalProgress : public jobs::ProgressSink {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Writer = std::function<void(std::string_view)>;
  static constexpr std::chrono::milliseconds LongRun{700};
  static constexpr std::chrono::milliseconds RedrawInterval{100};
  static constexpr int BarWidth = 40;

  TerminalProgress(bool terminal, Writer write, Clock clock = std::chrono::steady_clock::now);
  ~TerminalProgress() override;
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  // Wipes the bar, if one was drawn; the output that follows starts on a clean line.
  void Finish();

 private:
  void Draw(int position);

  bool terminal_;
  Writer write_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
  int maximum_ = 0;
  bool drawn_ = false;
  std::size_t drawnWidth_ = 0;
};

}  // namespace sw::cli
