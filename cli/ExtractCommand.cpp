// sektorwerk-cli extract: entries copied out to files that never replace one.
#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>

#include "archive/DirRecord.h"
#include "archive/DirectoryScan.h"
#include "archive/EntryOperations.h"
#include "archive/SlotComparison.h"
#include "cli/ArgumentChecks.h"
#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "cli/Documents.h"
#include "cli/JsonText.h"
#include "cli/RunSummary.h"
#include "jobs/NameOutcome.h"
#include "jobs/RunRecord.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"

namespace sw::cli {
namespace {

// Why name cannot be extracted into folder, or nothing when it can: its records as the
// directory has them now, and what the folder holds.
std::optional<jobs::NameOutcome> Refusal(const std::string& archivePath, const std::string& name,
                                         const std::string& folder, platform::Disk& disk) {
  const platform::PathRules& rules = platform::PathRules::Host();
  std::vector<archive::SlotRange> slots;
  std::vector<std::string> targets;
  bool found = false;
  archive::ScanDirectory(
      archivePath, name,
      [&](const archive::MatchedRecord& record) {
        found = true;
        if (record.slotBytes != 0) {
          slots.push_back({record.byteStart, record.slotBytes});
          targets.push_back(archive::TargetName(record.nameAsRead));
        }
      },
      disk);
  if (!found) {
    return jobs::NoEntry(name, {});
  }
  if (slots.empty()) {
    return jobs::EmptySlot(name, {});
  }
  if (!archive::SlotsHoldSameBytes(archivePath, slots, disk)) {
    return jobs::Refused(name, {}, "differingRecords",
                         "mehrere Einträge dieses Namens mit verschiedenen Bytes");
  }
  for (const std::string& target : targets) {
    if (!rules.IsPlainFileName(target)) {
      return jobs::Refused(name, {}, "badFileName", "der Name taugt nicht als Dateiname");
    }
    const std::string path = rules.Join(folder, target);
    platform::EntryStatus there;
    if (!disk.Status(path, false, there)) {
      return jobs::Refused(name, path, "exists",
                           "im Zielordner gibt es schon \"" + target + "\"; es bleibt unverändert");
    }
  }
  return std::nullopt;
}

// Writes the copies of name's records into folder: each is staged, synced and only then given
// its name, which never replaces a file. False when a file of a copy's name turned up since
// the refusal was judged; that copy is not written.
bool ExtractInto(const std::string& archivePath, const std::string& name, const std::string& folder,
                 platform::Disk& disk) {
  // Records of one target name hold the same bytes (judged before): one file serves them all.
  std::map<std::string, std::unique_ptr<platform::StagedFile>> staged;
  archive::ExtractEntry(
      archivePath, name, folder,
      [&](const std::string& target) -> platform::DiskFile& {
        std::unique_ptr<platform::StagedFile>& file = staged[target];
        if (!file) {
          file = disk.Stage(target);
        }
        return *file;
      },
      disk);
  std::vector<platform::DiskFile*> files;
  files.reserve(staged.size());
  for (const auto& entry : staged) {
    files.push_back(entry.second.get());
  }
  disk.SyncFiles(files);
  bool all = true;
  for (const auto& entry : staged) {
    try {
      entry.second->Commit();
    } catch (const platform::FileError& e) {
      if (e.Error().kind != platform::DiskError::Exists) {
        throw;
      }
      all = false;
    }
  }
  disk.SyncFolder(folder);
  return all;
}

}  // namespace

Outcome ExtractCommand(const Arguments& arguments, TerminalProgress& progress,
                       platform::Disk& disk) {
  RequireArchive(arguments.archive);
  if (arguments.items.empty()) {
    throw BadInput(NoNamesNamed());
  }
  if (arguments.targetFolder.empty()) {
    throw BadInput(NoTargetFolder());
  }
  if (!platform::FolderExists(arguments.targetFolder)) {
    throw BadInput(TargetFolderNotFound(arguments.targetFolder));
  }

  jobs::RunRecord record;
  record.Start();
  nlohmann::ordered_json extracted = nlohmann::ordered_json::array();
  std::optional<std::string> error;
  progress.SetMaximum(static_cast<int>(arguments.items.size()));  // the upper bound
  try {
    std::vector<std::string> done;
    for (const std::string& name : arguments.items) {
      if (std::find(done.begin(), done.end(), name) != done.end()) {
        continue;  // named twice: extracted once
      }
      done.push_back(name);
      if (std::optional<jobs::NameOutcome> refusal =
              Refusal(arguments.archive, name, arguments.targetFolder, disk)) {
        record.Count(std::move(*refusal));
      } else if (!ExtractInto(arguments.archive, name, arguments.targetFolder, disk)) {
        record.Count(
            jobs::Refused(name, {}, "exists", "im Zielordner gibt es die Datei inzwischen schon"));
      } else {
        record.Count(jobs::Replaced(name, {}));  // out of its slot, into the folder
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        PutName(item, "name", name);
        extracted.push_back(item);
      }
      progress.SetPosition(record.ReplacedCount + record.ErrorCount);
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  progress.Finish();

  Outcome outcome;
  outcome.document = BlankDocument(arguments);
  if (record.ErrorCount > 0) {
    outcome.lines.push_back(jobs::FailureMessage(record, jobs::JoinErrorNames(record)));
    for (const jobs::NameOutcome& f : record.Outcomes) {
      if (!f.Done()) {
        outcome.lines.push_back(ReasonLine(f.name, f.detail));
      }
    }
  }
  outcome.lines.push_back(ExtractedMessage(record.ReplacedCount));
  if (error) {
    outcome.lines.push_back(jobs::AbortMessage(*error));
  }
  outcome.document["extracted"] = extracted;
  outcome.document["failedCount"] = record.ErrorCount;
  outcome.document["failed"] = FailuresJson(record, false);
  outcome.document["error"] = error ? nlohmann::ordered_json(JsonSafe(*error)) : nullptr;
  outcome.status = error ? ExitError : record.ErrorCount > 0 ? ExitSomeFailed : ExitDone;
  return outcome;
}

}  // namespace sw::cli
