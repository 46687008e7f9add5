// The failures of a run with their reasons, and the summary that every run command reports.
#include "cli/RunSummary.h"

#include "cli/ImportVerdicts.h"
#include "cli/JsonText.h"

#include <unordered_map>

namespace sw::cli {

std::vector<Failure> ExplainFailures(const jobs::ImportInputs& inputs,
                                     const std::vector<std::size_t>& failed,
                                     const jobs::RunRecord& record) {
  std::unordered_map<std::string, std::string> refused;
  for (const jobs::RunRecord::Refusal& refusal : record.Refusals) {
    refused.emplace(refusal.name, refusal.reason);
  }
  std::vector<Failure> failures;
  // The misses of the replacement itself, which no backup-set rule decides.
  jobs::ImportInputs misses{inputs.archivePath, false, {}, {}, {}};
  std::vector<std::size_t> missAt;
  for (const std::size_t i : failed) {
    const std::string& name = inputs.selectedNames[i];
    if (const auto found = refused.find(name); found != refused.end()) {
      failures.push_back({name, jobs::SourcePath(inputs, i), "refused", found->second});
      continue;
    }
    failures.push_back({name, jobs::SourcePath(inputs, i), "notReplaced", "nicht ersetzt"});
    missAt.push_back(failures.size() - 1);
    misses.selectedNames.push_back(name);
    misses.sourcePaths.push_back(failures.back().file);
  }
  if (missAt.empty()) {
    return failures;
  }
  try {
    const std::vector<Verdict> verdicts = JudgeImport(misses);
    for (std::size_t k = 0; k < missAt.size(); ++k) {
      if (!verdicts[k].replaces) {
        failures[missAt[k]].kind = verdicts[k].kind;
        failures[missAt[k]].reason = verdicts[k].reason;
      }
    }
  } catch (const std::exception&) {
    // The reasons stay plain; the run's own outcome is what counts.
  }
  return failures;
}

nlohmann::ordered_json FailureJson(const Failure& failure) {
  nlohmann::ordered_json item = nlohmann::ordered_json::object();
  PutName(item, "name", failure.name);
  if (!failure.file.empty()) {
    PutName(item, "file", failure.file);
  }
  item["kind"] = failure.kind;
  item["reason"] = JsonSafe(failure.reason);
  return item;
}

void PutRunSummary(Outcome& outcome, const jobs::RunRecord& record,
                   const std::vector<Failure>& failures, const std::optional<std::string>& error) {
  if (record.ErrorCount > 0) {
    outcome.lines.push_back(jobs::FailureMessage(record, jobs::JoinErrorNames(record)));
  }
  if (const std::string refusals = jobs::RefusalMessage(record); !refusals.empty()) {
    outcome.lines.push_back(refusals);
  }
  outcome.lines.push_back(jobs::ReplacedMessage(record));
  if (error) {
    outcome.lines.push_back(jobs::AbortMessage(*error));
  }

  outcome.document["replaced"] = record.ReplacedCount;
  outcome.document["failedCount"] = record.ErrorCount;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Failure& failure : failures) {
    list.push_back(FailureJson(failure));
  }
  outcome.document["failed"] = list;
  outcome.document["error"] = error ? nlohmann::ordered_json(JsonSafe(*error)) : nullptr;

  outcome.status = error ? ExitError : record.ErrorCount > 0 ? ExitSomeFailed : ExitDone;
}

}  // namespace sw::cli
