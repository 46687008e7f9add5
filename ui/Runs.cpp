// A worker let go with its completion handler, and the messages a run's end shows.
#include "ui/Runs.h"

#include <optional>

namespace sw::ui {

void Launch(platform::TThread& worker, std::function<void()> done) {
  worker.OnTerminate = [done = platform::Guarded(std::move(done))](platform::TThread& /*worker*/) {
    done();
  };
  worker.Resume();
}

std::string ShowRunSummary(const jobs::RunRecord& record, const platform::TThread& worker) {
  const std::optional<std::string> error =
      worker.FatalException() ? std::optional<std::string>(worker.FatalMessage()) : std::nullopt;
  for (const std::string& message : jobs::SummaryMessages(record, error)) {
    platform::ShowMessage(message);
  }
  return jobs::JoinErrorNames(record);
}

}  // namespace sw::ui
