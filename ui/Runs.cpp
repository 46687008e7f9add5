#include "ui/Runs.h"

#include "platform/gui/UiThread.h"

namespace sw::ui {

void Launch(platform::TThread& worker, std::function<void()> done) {
  worker.OnTerminate = [done = std::move(done)](platform::TThread& /*worker*/) {
    platform::RunOnUiThread(platform::Guarded(done));
  };
  worker.Resume();
}

std::string ShowRunSummary(const jobs::RunRecord& record, const platform::TThread& worker) {
  std::string errorList;
  if (record.ErrorCount > 0) {
    errorList = jobs::JoinErrorNames(record);
    platform::ShowMessage(jobs::FailureMessage(record, errorList));
  }
  platform::ShowMessage(jobs::ReplacedMessage(record));
  if (worker.FatalException()) {
    platform::ShowMessage(jobs::AbortMessage(worker.FatalMessage()));
  }
  return errorList;
}

}  // namespace sw::ui
