// A progress sink that tells every name a run counted as failed, past the record's slots.
#pragma once

#include <string>
#include <vector>

#include "jobs/Progress.h"
#include "jobs/RunRecord.h"

namespace sw::cli {

// Every name a run counted as failed, beyond the record's 1001 slots too. A job sets the
// progress position after each file it has counted, so the file at that position failed when
// the record's failures grew with it. Passes the progress on.
class FailureWatch : public jobs::ProgressSink {
 public:
  FailureWatch(const std::vector<std::string>& names, const jobs::RunRecord& record,
               jobs::ProgressSink& next)
      : names_(names), record_(record), next_(next) {}

  void SetMaximum(int maximum) override { next_.SetMaximum(maximum); }
  void SetPosition(int position) override {
    if (record_.ErrorCount > counted_ && position > 0 &&
        static_cast<std::size_t>(position) <= names_.size()) {
      failed_.push_back(static_cast<std::size_t>(position) - 1);
      counted_ = record_.ErrorCount;
    }
    next_.SetPosition(position);
  }
  // Indices into names, in the order the run met them.
  const std::vector<std::size_t>& Failed() const noexcept { return failed_; }

 private:
  const std::vector<std::string>& names_;
  const jobs::RunRecord& record_;
  jobs::ProgressSink& next_;
  std::int32_t counted_ = 0;
  std::vector<std::size_t> failed_;
};

}  // namespace sw::cli
