#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sw::jobs {

// What one run of a job counted. The window that started the run holds it; the job writes it
// while it runs and the completion handler reads it afterwards.
struct RunRecord {
  static constexpr std::size_t NameSlots = 1001;

  std::int32_t ReplacedCount = 0;
  std::int32_t ErrorCount = 0;
  // Only the first min(ErrorCount, NameSlots) are meaningful; they are never cleared.
  std::array<std::string, NameSlots> ErrorNames;

  void Start();                               // both counters to 0
  void CountReplaced();                       // one more file written into the archive
  void CountFailed(const std::string& name);  // one more failed file, by name
};

// The failure list: every kept name, each followed by ", ".
std::string JoinErrorNames(const RunRecord& record);
// "Es sind N Fehler aufgetreten! Dateien: " + the failure list (and a note of the names that
// had no slot left, when there were more than NameSlots failures).
std::string FailureMessage(const RunRecord& record, const std::string& errorList);
// N + " Texturen ersetzt!"
std::string ReplacedMessage(const RunRecord& record);
// "Der Vorgang wurde abgebrochen: " + the text of the error that ended the run.
std::string AbortMessage(const std::string& errorText);

}  // namespace sw::jobs
