// The counting of a run and the summary texts the windows and the terminal show of it.
#include "jobs/RunRecord.h"

#include <algorithm>
#include <utility>

namespace sw::jobs {

void RunRecord::Start() {
  ReplacedCount = 0;
  ErrorCount = 0;
  Outcomes.clear();
}

void RunRecord::Count(NameOutcome outcome) {
  if (outcome.Done()) {
    ++ReplacedCount;
  } else if (outcome.Failed()) {
    // Past the last slot the name is dropped but still counted, so that the failure message
    // tells the true number.
    if (static_cast<std::size_t>(ErrorCount) < NameSlots) {
      ErrorNames[static_cast<std::size_t>(ErrorCount)] = outcome.name;
    }
    ++ErrorCount;
  }
  Outcomes.push_back(std::move(outcome));
}

namespace {

std::size_t KeptNames(const RunRecord& record) {
  return record.ErrorCount <= 0
             ? 0
             : std::min(static_cast<std::size_t>(record.ErrorCount), RunRecord::NameSlots);
}

}  // namespace

std::string JoinErrorNames(const RunRecord& record) {
  std::string list;
  for (std::size_t i = 0; i < KeptNames(record); ++i) {
    list += record.ErrorNames[i];
    list += ", ";
  }
  return list;
}

std::string FailureMessage(const RunRecord& record, const std::string& errorList) {
  std::string text =
      "Es sind " + std::to_string(record.ErrorCount) + " Fehler aufgetreten! Dateien: " + errorList;
  const std::size_t kept = KeptNames(record);
  if (record.ErrorCount > 0 && static_cast<std::size_t>(record.ErrorCount) > kept) {
    text += "... und " + std::to_string(static_cast<std::size_t>(record.ErrorCount) - kept) +
            " weitere";
  }
  return text;
}

std::string RefusalMessage(const RunRecord& record) {
  std::string lines;
  for (const NameOutcome& outcome : record.Outcomes) {
    if (outcome.fate == Fate::Refused) {
      lines += "\n" + outcome.name + ": " + outcome.detail;
    }
  }
  if (lines.empty()) {
    return {};
  }
  return "Diese Dateien wurden nicht ersetzt oder nicht zurückgeschrieben, damit keine "
         "Originaldaten verloren gehen:" +
         lines;
}

std::string ReplacedMessage(const RunRecord& record) {
  return std::to_string(record.ReplacedCount) + " Texturen ersetzt!";
}

std::string AlreadyBackMessage(const RunRecord& record) {
  const auto back = std::count_if(record.Outcomes.begin(), record.Outcomes.end(),
                                  [](const NameOutcome& o) { return o.fate == Fate::AlreadyBack; });
  if (back == 0) {
    return {};
  }
  std::string text =
      back == 1 ? std::string("1 Eintrag hielt") : std::to_string(back) + " Einträge hielten";
  text += " schon das Original; dort wurde nichts geschrieben.";
  const auto kept =
      std::count_if(record.Outcomes.begin(), record.Outcomes.end(),
                    [](const NameOutcome& o) { return o.kind == "alreadyOriginalKept"; });
  if (kept > 0) {
    text +=
        " Ihre Backup-Kopien bleiben im Backup-Satz, da nicht erwiesen ist, dass dies sein "
        "Archiv ist.";
  }
  return text;
}

std::string ExtractedMessage(std::int32_t count) {
  return std::to_string(count) + " Dateien extrahiert!";
}

std::string ReasonLines(const RunRecord& record) {
  std::string lines;
  for (const NameOutcome& outcome : record.Outcomes) {
    if (outcome.Failed()) {
      lines += (lines.empty() ? "" : "\n") + outcome.name + ": " + outcome.detail;
    }
  }
  return lines;
}

namespace {

std::size_t CountOf(const RunRecord& record, Fate fate) {
  return static_cast<std::size_t>(
      std::count_if(record.Outcomes.begin(), record.Outcomes.end(),
                    [&](const NameOutcome& o) { return o.fate == fate; }));
}

std::string NewEntries(std::size_t count, const char* done) {
  return (count == 1 ? std::string("1 neuer Eintrag ")
                     : std::to_string(count) + " neue Einträge ") +
         done;
}

}  // namespace

std::string AddedMessage(const RunRecord& record) {
  const std::size_t added = CountOf(record, Fate::Added);
  return added == 0 ? std::string() : NewEntries(added, "ans Archiv angehängt.");
}

std::string RemovedMessage(const RunRecord& record) {
  const std::size_t removed = CountOf(record, Fate::Removed);
  return removed == 0 ? std::string() : NewEntries(removed, "entfernt.");
}

std::string AbortMessage(const std::string& errorText) {
  return "Der Vorgang wurde abgebrochen: " + errorText;
}

std::string BackupFolderMessage(const std::string& backupFolder) {
  return "Die Backups der ersetzten Dateien finden Sie im Ordner \"" + backupFolder + "\"";
}

}  // namespace sw::jobs
