// The counting of a run and the summary texts the windows and the terminal show of it.
#include "jobs/RunRecord.h"

#include <algorithm>
#include <utility>

#include "jobs/Counted.h"

namespace sw::jobs {

// Setting ErrorCount to 0 also retires the names of an earlier run: readers stop at KeptNames, so
// old strings left in ErrorNames are out of reach until a new failure overwrites them.
void RunRecord::Start() {
  ReplacedCount = 0;
  ErrorCount = 0;
  Outcomes.clear();
  GrownEntries = 0;
  GrownSectors = 0;
}

// An outcome that is neither done nor failed changes no counter and shows up in Outcomes alone,
// which is where AlreadyBackMessage and OverwriteQuestion look for theirs.
void RunRecord::Count(NameOutcome outcome) {
  if (outcome.Done()) {
    ++ReplacedCount;
  } else if (outcome.Failed()) {
    // Past the last slot the name is dropped but still counted, so that the failure message
    // tells the true number.
    if (static_cast<std::size_t>(ErrorCount) < NameSlots) {
      ErrorNames[static_cast<std::size_t>(ErrorCount)] = outcome.name;
    }
    // Raised only after the name is stored, because the old value is the index of the free slot:
    // the first failure goes to slot 0 and leaves the count at 1.
    ++ErrorCount;
  }
  // The move must come last, since the branches above still read the outcome and copy its name.
  Outcomes.push_back(std::move(outcome));
}

namespace {

// The number of slots that hold names of this run. The test for zero or less comes before the
// cast, which would turn a negative count into a huge one.
std::size_t KeptNames(const RunRecord& record) {
  return record.ErrorCount <= 0
             ? 0
             : std::min(static_cast<std::size_t>(record.ErrorCount), RunRecord::NameSlots);
}

// "... und N weitere" for the failed names past the slots; empty when every one has its slot.
std::string Unnamed(const RunRecord& record) {
  // With 1003 failures, 1001 names are kept and the note reads "... und 2 weitere".
  const std::size_t kept = KeptNames(record);
  if (record.ErrorCount <= 0 || static_cast<std::size_t>(record.ErrorCount) == kept) {
    return {};
  }
  return "... und " + std::to_string(static_cast<std::size_t>(record.ErrorCount) - kept) +
         " weitere";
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

// The note follows errorList without a separator of its own; the ", " that JoinErrorNames leaves
// after the last name provides it.
std::string FailureMessage(const RunRecord& record, const std::string& errorList) {
  return "Es sind " + std::to_string(record.ErrorCount) +
         " Fehler aufgetreten! Dateien: " + errorList + Unnamed(record);
}

std::string ReasonsMessage(const RunRecord& record) {
  const std::size_t kept = KeptNames(record);
  if (kept == 0) {
    return {};
  }
  std::string text = "Die Fehler im Einzelnen:";
  std::size_t listed = 0;
  // Count fills Outcomes and ErrorNames in the same order, so the first failed outcomes, up to
  // kept, are the very files the failure message names. Stopping there keeps both texts in step.
  for (const NameOutcome& outcome : record.Outcomes) {
    if (listed == kept) {
      break;
    }
    if (outcome.Failed()) {
      text += "\n" + outcome.name + ": " + outcome.detail;
      ++listed;
    }
  }
  if (const std::string unnamed = Unnamed(record); !unnamed.empty()) {
    text += "\n" + unnamed;
  }
  return text;
}

std::string ReplacedMessage(const RunRecord& record) {
  return std::to_string(record.ReplacedCount) + " Texturen ersetzt!";
}

std::string AlreadyBackMessage(const RunRecord& record) {
  // The fate picks the entries counted here; the second sentence below counts by kind instead and
  // is added only when this count is not 0.
  const auto back = std::count_if(record.Outcomes.begin(), record.Outcomes.end(),
                                  [](const NameOutcome& o) { return o.fate == Fate::AlreadyBack; });
  if (back == 0) {
    return {};
  }
  std::string text =
      Counted(static_cast<std::uint64_t>(back), "Eintrag hielt", "Einträge hielten") +
      " schon das Original; dort wurde nichts geschrieben.";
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

// The count must not be negative, as the cast to unsigned would make a huge number of it.
std::string ExtractedMessage(std::int32_t count) {
  return Counted(static_cast<std::uint64_t>(count), "Datei", "Dateien") + " extrahiert!";
}

namespace {

std::size_t CountOf(const RunRecord& record, Fate fate) {
  return static_cast<std::size_t>(
      std::count_if(record.Outcomes.begin(), record.Outcomes.end(),
                    [&](const NameOutcome& o) { return o.fate == fate; }));
}

// The phrase in done has to fit one entry as well as several, because only the noun is switched by
// the count.
std::string NewEntries(std::size_t count, const char* done) {
  return Counted(count, "neuer Eintrag", "neue Einträge") + " " + done;
}

}  // namespace

std::string OverwriteQuestion(const RunRecord& record) {
  const auto changed =
      std::count_if(record.Outcomes.begin(), record.Outcomes.end(),
                    [](const NameOutcome& o) { return o.kind == ChangedSinceImportKind; });
  if (changed == 0) {
    return {};
  }
  // Besides the counted noun, two more places in the question depend on the number: "sein
  // Original" and "Die Änderung geht" for one entry, the plural forms otherwise.
  const bool one = changed == 1;
  return Counted(static_cast<std::uint64_t>(changed), "Eintrag wurde", "Einträge wurden") +
         " seit dem Import verändert (von einem anderen Programm, oder es ist ein anderes "
         "Archiv). Trotzdem " +
         (one ? "sein Original" : "die Originale") + " zurückschreiben? " +
         (one ? "Die Änderung geht" : "Die Änderungen gehen") + " dabei verloren.";
}

std::string AddedMessage(const RunRecord& record) {
  const std::size_t added = CountOf(record, Fate::Added);
  return added == 0 ? std::string() : NewEntries(added, "ans Archiv angehängt.");
}

std::string RemovedMessage(const RunRecord& record) {
  const std::size_t removed = CountOf(record, Fate::Removed);
  return removed == 0 ? std::string() : NewEntries(removed, "entfernt.");
}

// Three results besides the empty one: 0 entries and 8 sectors tell of the growth alone, 3 entries
// and 8 sectors tell of both, and 3 entries with 0 sectors say that the archive did not grow.
std::string GrowthMessage(const RunRecord& record) {
  const std::string grew =
      "ist um " + Counted(record.GrownSectors, "Sektor", "Sektoren") + " gewachsen";
  if (record.GrownEntries <= 0) {
    // Only new entries went to the end: they have their own message, the growth is told here.
    return record.GrownSectors == 0 ? std::string() : "Das Archiv " + grew;
  }
  const auto entries = static_cast<std::uint64_t>(record.GrownEntries);
  // With no growth the files took sectors that earlier imports of the set had used and that
  // were free again.
  return Counted(entries, "Eintrag wurde", "Einträge wurden") +
         " ans Archivende geschrieben; das Archiv " +
         (record.GrownSectors == 0 ? std::string("ist dabei nicht gewachsen") : grew);
}

std::vector<std::string> SummaryMessages(const RunRecord& record,
                                         const std::optional<std::string>& errorText) {
  std::vector<std::string> messages;
  if (record.ErrorCount > 0) {
    messages.push_back(FailureMessage(record, JoinErrorNames(record)));
    messages.push_back(ReasonsMessage(record));
  }
  // Added even when the count is 0, so the summary always has at least one message.
  messages.push_back(ReplacedMessage(record));
  // Each of these returns an empty text when it has nothing to tell, and the loop drops it. So one
  // list serves imports and restores alike, and its order is the order of display.
  for (const std::string& more : {AddedMessage(record), RemovedMessage(record),
                                  AlreadyBackMessage(record), GrowthMessage(record)}) {
    if (!more.empty()) {
      messages.push_back(more);
    }
  }
  // This tests whether an error is present, not whether its text is empty, so an aborted run is
  // reported even without a reason.
  if (errorText) {
    messages.push_back(AbortMessage(*errorText));
  }
  return messages;
}

std::string AbortMessage(const std::string& errorText) {
  return "Der Vorgang wurde abgebrochen: " + errorText;
}

std::string BackupFolderMessage(const std::string& backupFolder) {
  return "Die Backups der ersetzten Dateien finden Sie im Ordner \"" + backupFolder + "\"";
}

}  // namespace sw::jobs
