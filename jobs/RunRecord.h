// What one run of a job counted, and the German summary texts made of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "jobs/NameOutcome.h"

namespace sw::jobs {

// What one run of a job counted. The window that started the run holds it; the job writes it
// while it runs and the completion handler reads it afterwards.
struct RunRecord {
  static constexpr std::size_t NameSlots = 1001;

  std::int32_t ReplacedCount = 0;
  std::int32_t ErrorCount = 0;
  // Only the first min(ErrorCount, NameSlots) are meaningful; they are never cleared.
  std::array<std::string, NameSlots> ErrorNames;

  // What became of every file of the run, in the order met, every one of them kept.
  std::vector<NameOutcome> Outcomes;

  // An import that grew the archive: the entries whose files it wrote at the archive's end, and
  // the sectors the data file grew by. Told once the directory that points there is in place.
  std::int32_t GrownEntries = 0;
  std::uint64_t GrownSectors = 0;

  void Start();  // the counters to 0, no outcomes
  // One more file handled: it counts as replaced when it went into the archive, as failed, by
  // name, when it did not, and in neither when its entry held its bytes already.
  void Count(NameOutcome outcome);
  // The files handled so far, for the progress.
  int Handled() const noexcept { return static_cast<int>(Outcomes.size()); }
};

// The failure list: every kept name, each followed by ", ".
std::string JoinErrorNames(const RunRecord& record);
// "Es sind N Fehler aufgetreten! Dateien: " + the failure list (and a note of the names that
// had no slot left, when there were more than NameSlots failures).
std::string FailureMessage(const RunRecord& record, const std::string& errorList);
// Why each file of the failure message failed, one a line ("<name>: <reason>"), in its order and
// as far as it names them; empty when none failed.
std::string ReasonsMessage(const RunRecord& record);
// N + " Texturen ersetzt!"
std::string ReplacedMessage(const RunRecord& record);
// After a restore: how many entries held their originals already; empty when none did.
std::string AlreadyBackMessage(const RunRecord& record);
// N + " Dateien extrahiert!" ("1 Datei extrahiert!")
std::string ExtractedMessage(std::int32_t count);
// After a restore that wrote nothing over changes: whether to write the originals back over the
// entries changed since the import all the same; empty when none was.
std::string OverwriteQuestion(const RunRecord& record);
// After an import: how many files became new entries; after a restore: how many new entries it
// took away. Empty when none.
std::string AddedMessage(const RunRecord& record);
std::string RemovedMessage(const RunRecord& record);
// After an import that wrote at the archive's end: how many entries went there (moved, or grown
// where they were its last) and by how many sectors the data file grew. Empty when it did
// neither.
std::string GrowthMessage(const RunRecord& record);
// "Der Vorgang wurde abgebrochen: " + the text of the error that ended the run.
std::string AbortMessage(const std::string& errorText);
// The summary of a run, one message a box or a line, in order: the failure message and the
// reasons when files failed, the replaced message, those of the new entries, of the entries
// that held their originals already and of the growth when there are any, and, for a run that
// an error ended, the abort message with the error's text.
std::vector<std::string> SummaryMessages(const RunRecord& record,
                                         const std::optional<std::string>& errorText);
// After an import with backup on: "Die Backups der ersetzten Dateien finden Sie im Ordner
// "<folder>"".
std::string BackupFolderMessage(const std::string& backupFolder);

}  // namespace sw::jobs
