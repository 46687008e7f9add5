// What one run of a job counted, and the German summary texts made of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sw::jobs {

// What one run of a job counted. The window that started the run holds it; the job writes it
// while it runs and the completion handler reads it afterwards.
struct RunRecord {
  static constexpr std::size_t NameSlots = 1001;

  std::int32_t ReplacedCount = 0;
  std::int32_t ErrorCount = 0;
  // Only the first min(ErrorCount, NameSlots) are meaningful; they are never cleared.
  std::array<std::string, NameSlots> ErrorNames;

  // The failed files that the backup-set rules refused, each with its German reason, in the
  // order met; a subset of the failures, every one of them kept.
  struct Refusal {
    std::string name;
    std::string reason;
  };
  std::vector<Refusal> Refusals;

  void Start();                               // both counters to 0, no refusals
  void CountReplaced();                       // one more file written into the archive
  void CountFailed(const std::string& name);  // one more failed file, by name
  // One more failed file, refused by the backup-set rules for the reason given.
  void CountRefused(const std::string& name, const std::string& reason);
};

// The failure list: every kept name, each followed by ", ".
std::string JoinErrorNames(const RunRecord& record);
// "Es sind N Fehler aufgetreten! Dateien: " + the failure list (and a note of the names that
// had no slot left, when there were more than NameSlots failures).
std::string FailureMessage(const RunRecord& record, const std::string& errorList);
// The files the backup-set rules refused, one a line with its reason; empty when none was.
std::string RefusalMessage(const RunRecord& record);
// N + " Texturen ersetzt!"
std::string ReplacedMessage(const RunRecord& record);
// "Der Vorgang wurde abgebrochen: " + the text of the error that ended the run.
std::string AbortMessage(const std::string& errorText);
// After an import with backup on: "Die Backups der ersetzten Dateien finden Sie im Ordner
// "<folder>"".
std::string BackupFolderMessage(const std::string& backupFolder);

}  // namespace sw::jobs
