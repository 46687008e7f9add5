// sektorwerk-cli extract: the extract job run on the names given, and its summary.
#include <exception>
#include <optional>

#include "cli/ArgumentChecks.h"
#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "cli/Documents.h"
#include "cli/JsonText.h"
#include "cli/RunSummary.h"
#include "jobs/ExtractJob.h"
#include "jobs/NameOutcome.h"
#include "jobs/RunRecord.h"
#include "platform/Disk.h"

namespace sw::cli {

Outcome ExtractCommand(const Arguments& arguments, TerminalProgress& progress,
                       platform::Disk& disk) {
  // The checks up to the target folder throw BadInput outside the try block below, so a refused
  // argument leaves this function as an exception and never becomes the error of a run.
  RequireArchive(arguments.archive);
  if (arguments.items.empty()) {
    throw BadInput(NoNamesNamed());
  }
  if (arguments.targetFolder.empty()) {
    throw BadInput(NoTargetFolder());
  }
  // A folder that is not there yet is made by the run; a file of that name stays as it is.
  platform::EntryStatus target;
  // Refuses only when the status could be read and shows something other than a folder. When it
  // cannot be read, as for a path that does not exist, the run goes ahead.
  if (!disk.Status(arguments.targetFolder, true, target) &&
      target.kind != platform::EntryKind::Folder) {
    throw BadInput(TargetIsNoFolder(arguments.targetFolder));
  }

  jobs::ExtractInputs inputs;
  inputs.archivePath = arguments.archive;
  inputs.names = arguments.items;
  inputs.targetFolder = arguments.targetFolder;
  inputs.disk = &disk;
  // Declared outside the try block, so that what the job counted before an exception is still
  // there for the summary.
  jobs::RunRecord record;
  std::optional<std::string> error;
  try {
    jobs::RunExtract(inputs, record, progress);
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Stands after the try block so that the progress is ended on both paths, before the outcome is
  // put together.
  progress.Finish();

  Outcome outcome;
  outcome.document = BlankDocument(arguments);
  nlohmann::ordered_json extracted = nlohmann::ordered_json::array();
  for (const jobs::NameOutcome& done : record.Outcomes) {
    // Names that were not done are left out here; they are reported through "failedCount" and
    // "failed".
    if (done.Done()) {
      nlohmann::ordered_json item = nlohmann::ordered_json::object();
      PutName(item, "name", done.name);
      extracted.push_back(item);
    }
  }
  if (record.ErrorCount > 0) {
    outcome.lines.push_back(jobs::FailureMessage(record, jobs::JoinErrorNames(record)));
    outcome.lines.push_back(jobs::ReasonsMessage(record));
  }
  outcome.lines.push_back(jobs::ExtractedMessage(record.ReplacedCount));
  if (error) {
    outcome.lines.push_back(jobs::AbortMessage(*error));
  }
  outcome.document["extracted"] = extracted;
  outcome.document["failedCount"] = record.ErrorCount;
  outcome.document["failed"] = FailuresJson(record, false);
  // The explicit json on one side gives both branches a common type, since a null pointer and a
  // string have none that fits.
  outcome.document["error"] = error ? nlohmann::ordered_json(JsonSafe(*error)) : nullptr;
  // An error that ended the run outranks single failures: two failed names and then an exception
  // give ExitError, two failed names alone ExitSomeFailed.
  outcome.status = error ? ExitError : record.ErrorCount > 0 ? ExitSomeFailed : ExitDone;
  return outcome;
}

}  // namespace sw::cli
