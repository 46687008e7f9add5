// sektorwerk-cli restore: a backup set named by its .dirbak or its folder written back.
#include <algorithm>
#include <exception>
#include <optional>

#include "cli/ArgumentChecks.h"
#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "cli/Documents.h"
#include "cli/JsonText.h"
#include "cli/RunSummary.h"
#include "jobs/BackupSet.h"
#include "jobs/NameOutcome.h"
#include "jobs/RestoreJob.h"
#include "jobs/SetProof.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"

namespace sw::cli {
namespace {

constexpr std::string_view FolderSuffix = "_img";

// The directory backup file a set is named by, and the archive beside it of the same base.
struct SetPaths {
  std::string dirBackup;
  std::string besideArchive;
};

// A set is named by its .dirbak, or by its backup folder: then the .dirbak is the one the
// folder belongs to, which an earlier version of the program may already have deleted.
SetPaths FindSet(std::string set) {
  const platform::PathRules& rules = platform::PathRules::Host();
  if (set.empty()) {
    throw BadInput(NoSetNamed());
  }
  if (platform::FolderExists(set)) {
    while (set.size() > 1 && rules.IsSeparator(set.back())) {
      set.pop_back();
    }
    const std::string name = rules.FileNamePart(set);
    if (name.size() <= FolderSuffix.size() || !name.ends_with(FolderSuffix)) {
      throw BadInput(NotABackupFolder(set));
    }
    const std::string base = platform::DropLast(set, FolderSuffix.size());
    return {base + ".dirbak", base + ".img"};
  }
  if (!platform::FileExists(set)) {
    throw BadInput(SetNotFound(set));
  }
  if (const std::string wrong = jobs::WrongSetFileMessage(set, set); !wrong.empty()) {
    throw BadInput(wrong);
  }
  return {set, platform::DropLast(set, 7) + ".img"};
}

}  // namespace

Outcome RestoreCommand(const Arguments& arguments, TerminalProgress& progress) {
  const SetPaths set = FindSet(arguments.set);
  const std::string archive = arguments.archive.empty() ? set.besideArchive : arguments.archive;
  RequireArchive(archive);

  Outcome outcome;
  outcome.document = BlankDocument(arguments);
  PutName(outcome.document, "set", set.dirBackup);
  PutName(outcome.document, "archive", archive);
  jobs::RunRecord record;
  std::optional<std::string> error;
  try {
    jobs::RestoreInputs inputs = jobs::TakeRestoreInputs(set.dirBackup, archive);
    inputs.overwriteChanged = arguments.overwriteChanged;
    jobs::RunRestore(inputs, record, progress);
  } catch (const std::exception& e) {
    error = e.what();
  }
  progress.Finish();

  PutName(outcome.document, "backupFolder", jobs::BackupFolderOfDirBackup(set.dirBackup));
  PutRunSummary(outcome, record, error);
  if (!arguments.overwriteChanged &&
      std::any_of(record.Outcomes.begin(), record.Outcomes.end(), [](const jobs::NameOutcome& o) {
        return o.kind == jobs::ChangedSinceImportKind;
      })) {
    outcome.notes.push_back(OverwriteChangedHint());
  }
  outcome.document["alreadyOriginal"] =
      std::count_if(record.Outcomes.begin(), record.Outcomes.end(),
                    [](const jobs::NameOutcome& o) { return o.fate == jobs::Fate::AlreadyBack; });
  return outcome;
}

}  // namespace sw::cli
