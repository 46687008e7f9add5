// The failures of a run with their reasons, and the summary that every run command reports.
#include "cli/RunSummary.h"

#include <utility>

#include "cli/JsonText.h"

namespace sw::cli {

nlohmann::ordered_json FailuresJson(const jobs::RunRecord& record, bool asRun) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const jobs::NameOutcome& failure : record.Outcomes) {
    if (!failure.Failed()) {
      continue;
    }
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    PutName(item, "name", failure.name);
    if (!failure.file.empty()) {
      PutName(item, "file", failure.file);
    }
    const bool refused = asRun && failure.fate == jobs::Fate::Refused;
    item["kind"] = refused ? std::string("refused") : failure.kind;
    if (refused) {
      item["rule"] = failure.kind;
    }
    item["reason"] = JsonSafe(failure.detail);
    list.push_back(item);
  }
  return list;
}

void PutRunSummary(Outcome& outcome, const jobs::RunRecord& record,
                   const std::optional<std::string>& error) {
  for (std::string& message : jobs::SummaryMessages(record, error)) {
    outcome.lines.push_back(std::move(message));
  }

  outcome.document["replaced"] = record.ReplacedCount;
  outcome.document["failedCount"] = record.ErrorCount;
  outcome.document["failed"] = FailuresJson(record);
  outcome.document["error"] = error ? nlohmann::ordered_json(JsonSafe(*error)) : nullptr;

  outcome.status = error ? ExitError : record.ErrorCount > 0 ? ExitSomeFailed : ExitDone;
}

}  // namespace sw::cli
