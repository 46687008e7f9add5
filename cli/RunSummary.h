// The files a run did not write and why, and the summary of a run in both output forms.
#pragma once

#include <optional>
#include <string>

#include "cli/Outcome.h"
#include "jobs/RunRecord.h"

namespace sw::cli {

// Every file of the record that did not go where it was to go, as the document lists it: its
// name, its file when it has one, its kind and its reason. With asRun, a file the backup-set
// rules refused is of the kind "refused", and its own kind stands beside as its "rule".
nlohmann::ordered_json FailuresJson(const jobs::RunRecord& record, bool asRun = true);

// The windows' summary of a run (jobs::SummaryMessages), one message a line, with the window's
// cap on names; the same as "replaced", "failedCount", "failed" (every one) and "error" in the
// document, and the exit status.
void PutRunSummary(Outcome& outcome, const jobs::RunRecord& record,
                   const std::optional<std::string>& error);

}  // namespace sw::cli
