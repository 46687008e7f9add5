#include <exception>
#include <optional>

#include "cli/ArgumentChecks.h"
#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "cli/FailureWatch.h"
#include "cli/FileArguments.h"
#include "cli/JsonText.h"
#include "cli/RunSummary.h"
#include "jobs/BackupSet.h"
#include "jobs/ImportJob.h"

namespace sw::cli {

Outcome ImportCommand(const Arguments& arguments, TerminalProgress& progress) {
  RequireArchive(arguments.archive);
  if (arguments.items.empty()) {
    throw BadInput(NoFilesNamed());
  }
  NamedFiles files = CollectFiles(arguments.items);

  Outcome outcome;
  for (const DroppedFile& d : files.dropped) {
    outcome.notes.push_back(DroppedNote(d.file, d.usedFile));
  }
  const jobs::ImportInputs inputs{
      arguments.archive, !arguments.noBackup, {}, std::move(files.names), std::move(files.sources)};
  jobs::RunRecord record;
  FailureWatch watch(inputs.selectedNames, record, progress);
  std::optional<std::string> error;
  try {
    jobs::RunImport(inputs, record, watch);
  } catch (const std::exception& e) {
    error = e.what();
  }
  progress.Finish();

  outcome.document["command"] = "import";
  PutName(outcome.document, "archive", inputs.archivePath);
  outcome.document["backup"] = inputs.backup;
  PutRunSummary(outcome, record, ExplainFailures(inputs, watch.Failed(), record), error);
  outcome.document["ignored"] = DroppedJson(files.dropped);
  const std::string backupFolder = jobs::BackupFolderOfArchive(inputs.archivePath);
  if (inputs.backup) {
    outcome.lines.push_back(jobs::BackupFolderMessage(backupFolder));
    PutName(outcome.document, "backupFolder", backupFolder);
  } else {
    outcome.document["backupFolder"] = nullptr;
  }
  return outcome;
}

}  // namespace sw::cli
