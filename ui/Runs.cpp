// A worker let go with its completion handler, and the messages a run's end shows.
#include "ui/Runs.h"

namespace sw::ui {

void Launch(platform::TThread& worker, std::function<void()> done) {
  worker.OnTerminate = [done = platform::Guarded(std::move(done))](platform::TThread& /*worker*/) {
    done();
  };
  worker.Resume();
}

std::string ShowRunSummary(const jobs::RunRecord& record, const platform::TThread& worker) {
  std::string errorList;
  if (record.ErrorCount > 0) {
    errorList = jobs::JoinErrorNames(record);
    platform::ShowMessage(jobs::FailureMessage(record, errorList));
  }
  // Which of the failed files the backup-set rules refused, and why, so the user can act.
  if (const std::string refusals = jobs::RefusalMessage(record); !refusals.empty()) {
    platform::ShowMessage(refusals);
  }
  platform::ShowMessage(jobs::ReplacedMessage(record));
  for (const std::string& more : {jobs::AddedMessage(record), jobs::RemovedMessage(record),
                                  jobs::AlreadyBackMessage(record)}) {
    if (!more.empty()) {
      platform::ShowMessage(more);
    }
  }
  if (worker.FatalException()) {
    platform::ShowMessage(jobs::AbortMessage(worker.FatalMessage()));
  }
  return errorList;
}

}  // namespace sw::ui
