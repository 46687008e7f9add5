// The progress bar drawn on a terminal's standard error, redrawn sparingly and wiped.
#include "cli/TerminalProgress.h"

#include <algorithm>
#include <string>
#include <utility>

#include "jobs/Counted.h"

namespace sw::cli {

TerminalProgress::TerminalProgress(bool terminal, Writer write, Clock clock)
    : terminal_(terminal), write_(std::move(write)), clock_(std::move(clock)), start_(clock_()) {}

TerminalProgress::~TerminalProgress() {
  Finish();
}

void TerminalProgress::SetMaximum(int maximum) {
  maximum_ = maximum;
}

void TerminalProgress::SetPosition(int position) {
  if (!terminal_ || maximum_ <= 0) {
    return;
  }
  const auto now = clock_();
  if (now - start_ < LongRun) {
    return;
  }
  if (drawn_ && now - lastDraw_ < RedrawInterval && position < maximum_) {
    return;
  }
  lastDraw_ = now;
  Draw(position);
}

void TerminalProgress::Draw(int position) {
  position = std::clamp(position, 0, maximum_);
  const int filled = static_cast<int>(static_cast<long long>(position) * BarWidth / maximum_);
  std::string line = "\r[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(BarWidth - filled), '.');
  line += "] " + std::to_string(position) + " von " +
          jobs::Counted(static_cast<std::uint64_t>(maximum_), "Datei", "Dateien");
  write_(line);
  drawn_ = true;
  drawnWidth_ = line.size() - 1;
}

void TerminalProgress::Finish() {
  if (!drawn_) {
    return;
  }
  // Put together piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "\r" + string.
  std::string wipe(drawnWidth_ + 2, ' ');
  wipe.front() = '\r';
  wipe.back() = '\r';
  write_(wipe);
  drawn_ = false;
}

}  // namespace sw::cli
