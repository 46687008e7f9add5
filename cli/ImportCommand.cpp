// sektorwerk-cli import: the import job run on the files given, and its summary.
#include <exception>
#include <optional>

#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "cli/Documents.h"
#include "cli/ImportRequest.h"
#include "cli/JsonText.h"
#include "cli/RunSummary.h"
#include "jobs/BackupSet.h"
#include "jobs/ImportJob.h"

namespace sw::cli {

Outcome ImportCommand(const Arguments& arguments, TerminalProgress& progress) {
  Outcome outcome;
  outcome.document = BlankDocument(arguments);
  // Outside the try block, so BadInput leaves the command before the job starts. It also writes
  // the notes on left-out files into outcome, which therefore has to exist already.
  const ImportRequest request = TakeImportRequest(arguments, outcome);
  const jobs::ImportInputs& inputs = request.inputs;
  jobs::RunRecord record;
  std::optional<std::string> error;
  try {
    jobs::RunImport(inputs, record, progress);
  } catch (const std::exception& e) {
    // The exception is kept as text and the record with its counts survives, so an import that
    // broke off still reports what it had done.
    error = e.what();
  }
  progress.Finish();

  PutRunSummary(outcome, record, error);
  outcome.document["grownEntries"] = record.GrownEntries;
  outcome.document["grownSectors"] = record.GrownSectors;
  outcome.document["ignored"] = DroppedJson(request.dropped);
  const std::string backupFolder = jobs::BackupFolderOfArchive(inputs.archivePath);
  // When the job's rule says not to name the folder, "backupFolder" keeps the null of the blank
  // document.
  if (jobs::NamesBackupFolder(inputs, record)) {
    outcome.lines.push_back(jobs::BackupFolderMessage(backupFolder));
    PutName(outcome.document, "backupFolder", backupFolder);
  }
  return outcome;
}

}  // namespace sw::cli
