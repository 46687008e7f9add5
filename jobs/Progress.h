// Where a job reports its progress, and the sink of a run that nobody watches.
#pragma once

namespace sw::jobs {

// Where a job reports its progress: the maximum once, then the position after each file.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void SetMaximum(int maximum) = 0;
  virtual void SetPosition(int position) = 0;
};

// The sink of a run whose progress nobody watches.
class NoProgress final : public ProgressSink {
 public:
  void SetMaximum(int /*maximum*/) override {}
  void SetPosition(int /*position*/) override {}
};

}  // namespace sw::jobs
