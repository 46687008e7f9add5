// The outcomes of a name, each with its kind and German detail.
#include "jobs/NameOutcome.h"

#include <utility>

#include "archive/DirRecord.h"
#include "jobs/Counted.h"

namespace sw::jobs {
namespace {

// Fills NameOutcome by position (name, file, fate, kind, detail), so a change in the order of that
// struct's strings would compile and mix them up. The fates passed here are ones for which
// NameOutcome::Failed() holds.
NameOutcome Failed(std::string name, std::string file, Fate fate, std::string kind,
                   std::string detail) {
  return {std::move(name), std::move(file), fate, std::move(kind), std::move(detail)};
}

}  // namespace

NameOutcome Replaced(std::string name, std::string file) {
  return {std::move(name), std::move(file), Fate::Replaced, {}, {}};
}

NameOutcome Added(std::string name, std::string file) {
  return {std::move(name), std::move(file), Fate::Added, {}, {}};
}

NameOutcome Removed(std::string name, std::string file) {
  // Carries a kind although it is no failure, so a non-empty kind alone must not be read as one.
  return {std::move(name), std::move(file), Fate::Removed, "removed", {}};
}

NameOutcome WrittenBack(std::string name, std::string file) {
  return {std::move(name), std::move(file), Fate::WrittenBack, {}, {}};
}

NameOutcome Extracted(std::string name, std::string file) {
  return {std::move(name), std::move(file), Fate::Extracted, {}, {}};
}

NameOutcome AlreadyBack(std::string name, std::string file, bool kept) {
  // The fate is the same either way; only kind and detail tell whether the copy stays. RestoreJob
  // passes kept as the opposite of whether the copy may go.
  return {std::move(name), std::move(file), Fate::AlreadyBack,
          kept ? "alreadyOriginalKept" : "alreadyOriginal",
          kept ? "der Eintrag hält schon sein Original; die Backup-Kopie bleibt, da nicht "
                 "erwiesen ist, dass dies das Archiv des Backup-Satzes ist"
               : "der Eintrag hielt schon sein Original"};
}

NameOutcome NoEntry(std::string name, std::string file, const std::string& otherCase) {
  // A name that trimming changes, such as "a.gif" with a blank in front, equals no matched name.
  // This comes first, so otherCase is ignored for it.
  if (archive::NameAsMatched(name) != name) {
    return Failed(std::move(name), std::move(file), Fate::NoEntry, "noEntry",
                  "kein Eintrag kann so heißen: Namen im Archiv werden ohne Leer- und "
                  "Steuerzeichen am Anfang und am Ende verglichen");
  }
  if (!otherCase.empty()) {
    return Failed(
        std::move(name), std::move(file), Fate::NoEntry, "caseOnly",
        "kein Eintrag dieses Namens; im Archiv steht \"" + otherCase + "\" (anders geschrieben)");
  }
  return Failed(std::move(name), std::move(file), Fate::NoEntry, "noEntry",
                "kein Eintrag dieses Namens im Archiv");
}

NameOutcome EmptySlot(std::string name, std::string file) {
  return Failed(std::move(name), std::move(file), Fate::EmptySlot, "emptySlot",
                "der Eintrag hat keinen Platz (0 Sektoren)");
}

NameOutcome TooLarge(std::string name, std::string file, std::uint64_t bytes, std::uint64_t room) {
  // bytes must be greater than room, as the unsigned difference would otherwise wrap to a huge
  // number. With 5000 bytes and a room of 4096 the text reports 904 too many.
  return Failed(std::move(name), std::move(file), Fate::TooLarge, "tooLarge",
                "um " + Counted(bytes - room, "Byte", "Bytes") +
                    " größer als der Platz des Eintrags (" + Counted(room, "Byte", "Bytes") + ")");
}

// The caller supplies both texts, so new reasons need no new fate.
NameOutcome Refused(std::string name, std::string file, std::string kind, std::string reason) {
  return Failed(std::move(name), std::move(file), Fate::Refused, std::move(kind),
                std::move(reason));
}

}  // namespace sw::jobs
