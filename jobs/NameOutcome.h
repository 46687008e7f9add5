// What became of one name of a run, told once by the job and read by every report.
#pragma once

#include <cstdint>
#include <string>

namespace sw::jobs {

// What became of one name of a run. The jobs tell it once per name as they go; the run record,
// the windows' messages and the command line's text and documents all read it from there.
enum class Fate {
  Replaced,     // the file is in its entry's slots
  Added,        // the file is a new entry's, after the directory's last record
  WrittenBack,  // the backup copy is in its entry's slots again
  AlreadyBack,  // the entry's slots held the backup copy's bytes already; nothing was written
  Extracted,    // the entry's slot is in a file of its own
  Removed,      // a new entry an import added is gone with the directory the set began with
  NoEntry,      // the archive has no entry of this name
  EmptySlot,    // the name's entry has no sector to take a file
  TooLarge,     // the file is larger than its entry's slot
  Refused,      // left as it is, so that no original byte is lost
};

struct NameOutcome {
  std::string name;
  std::string file;  // the selected file, the backup copy, or the copy extracted
  Fate fate = Fate::Replaced;
  std::string
      kind;  // what happened, for scripts (noEntry, tooLarge, foreignFile, ...); empty when done
  std::string detail;  // why, in German, for the user; empty when done

  // Whether the file went into the archive.
  bool Done() const noexcept {
    return fate == Fate::Replaced || fate == Fate::Added || fate == Fate::WrittenBack ||
           fate == Fate::Extracted;
  }
  // Whether the name failed: neither done nor found done already nor taken away.
  bool Failed() const noexcept {
    return !Done() && fate != Fate::AlreadyBack && fate != Fate::Removed;
  }
};

// The kind of a copy that a restore left, as its entry was changed since the import.
inline constexpr const char* ChangedSinceImportKind = "changedSinceImport";

// The outcomes, each with its kind and German detail (one place for these texts).
NameOutcome Replaced(std::string name, std::string file);
NameOutcome Added(std::string name, std::string file);
NameOutcome WrittenBack(std::string name, std::string file);
// A new entry the restore took away with the directory the set began with.
NameOutcome Removed(std::string name, std::string file);
// The slots held the copy already; kept says that the copy stays in the set all the same, as
// the archive is not shown to be the set's.
NameOutcome AlreadyBack(std::string name, std::string file, bool kept);
// file: the copy the extraction wrote.
NameOutcome Extracted(std::string name, std::string file);
// No entry of the name; otherCase, when given, is an entry that differs from it only in case.
// A name that begins or ends with a blank or control character can never have one.
NameOutcome NoEntry(std::string name, std::string file, const std::string& otherCase = {});
NameOutcome EmptySlot(std::string name, std::string file);
NameOutcome TooLarge(std::string name, std::string file, std::uint64_t bytes, std::uint64_t room);
NameOutcome Refused(std::string name, std::string file, std::string kind, std::string reason);

}  // namespace sw::jobs
