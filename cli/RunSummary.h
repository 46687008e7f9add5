// The files a run did not write and why, and the summary of a run in both output forms.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/Outcome.h"
#include "jobs/ImportJob.h"
#include "jobs/RunRecord.h"

namespace sw::cli {

// One file a run did not write, and why.
struct Failure {
  std::string name;
  std::string file;
  std::string kind;
  std::string reason;
};

// Why each failed file of a run was not written: the reason the run gave for a file that the
// backup-set rules refused, otherwise the replacement's miss as the disk shows it after the run
// (a failed entry is as it was). A file whose reason cannot be told gets a plain "not replaced".
std::vector<Failure> ExplainFailures(const jobs::ImportInputs& inputs,
                                     const std::vector<std::size_t>& failed,
                                     const jobs::RunRecord& record);

// The windows' summary of a run, one message a line: the failure message (with the window's
// cap on names), the replaced message, and the abort message when an error ended the run; the
// same as "replaced", "failedCount", "failed" (every one) and "error" in the document, and the
// exit status.
void PutRunSummary(Outcome& outcome, const jobs::RunRecord& record,
                   const std::vector<Failure>& failures, const std::optional<std::string>& error);

nlohmann::ordered_json FailureJson(const Failure& failure);

}  // namespace sw::cli
