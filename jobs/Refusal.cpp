// The German reasons for the refusals of an import, and their kinds for scripts.
#include "jobs/Refusal.h"

namespace sw::jobs {

// The switch has no default, so a compiler can warn when a new Refusal lacks its text here.
// Arguments that a case does not use are ignored.
std::string RefusalText(Refusal refusal, const std::string& nameAsRead, const std::string& other) {
  switch (refusal) {
    case Refusal::None:
      return {};
    case Refusal::DifferingSlots:
      // A restore writes one copy into all the records listed for it: with records holding A and
      // B, a copy of A would overwrite B.
      return "mehrere Einträge dieses Namens mit verschiedenem Inhalt; eine Backup-Kopie könnte "
             "nicht alle wiederherstellen";
    case Refusal::NotRestorable:
      return "der Name im Archiv (\"" + nameAsRead +
             "\") ergäbe eine Backup-Kopie, die nicht zu diesem Eintrag zurückfindet";
    case Refusal::CaseTwin:
      // On a disk that ignores case, "Logo.gif" and "logo.gif" would be one file in the backup
      // folder.
      return "ein anderer Eintrag heißt bis auf Groß-/Kleinschreibung gleich (\"" + other +
             "\"); beide hätten eine Backup-Kopie";
    case Refusal::Overlap:
      return "der Platz des Eintrags im Archiv überschneidet sich mit dem von \"" + other + "\"";
    case Refusal::SourceIsCopy:
      return "die gewählte Datei ist selbst eine Backup-Kopie des Backup-Satzes";
    case Refusal::ForeignFile:
      return "im Backup-Ordner liegt unter diesem Namen eine Datei, die keine Backup-Kopie dieses "
             "Eintrags ist; sie bleibt unverändert";
    case Refusal::NameRefused:
      return "das Dateisystem nimmt den Namen der Backup-Kopie nicht an";
    case Refusal::EntryMoved:
      return "die Backup-Kopie im Backup-Ordner stammt von einem anderen Platz im Archiv, als der "
             "Eintrag jetzt hat";
    case Refusal::RecordsChanged:
      return "die Verzeichnisdatei wurde während des Vorgangs verändert; der Eintrag steht nicht "
             "mehr dort, woher seine Backup-Kopie stammt";
    // This concerns the place the entry would get at the archive's end; SlotPastFourGiB concerns
    // the one it has now.
    case Refusal::PastFourGiB:
      return "am Ende des Archivs reichte der Eintrag über 4 GiB hinaus, die das Spiel nicht "
             "lesen kann";
    case Refusal::ChangedElsewhere:
      // RunRestore cuts a grown data file back to its length when the set began, and ProveSet
      // turns away an archive in a state the set does not know.
      return "das Archiv ist nicht mehr so, wie der Backup-Satz es begann oder zuletzt "
             "hinterließ (ein anderes Programm hat es verändert); die Datei wird nicht ans "
             "Archivende geschrieben";
    case Refusal::GuardRecord:
      return "der Eintrag ist ein Schutzeintrag, den Sektorwerk beim Vergrößern des Archivs "
             "angelegt hat; er wird nicht ersetzt";
    case Refusal::FirstRecordEmpty:
      return "der erste Eintrag dieses Namens, den das Spiel liest, hat keinen Platz (0 "
             "Sektoren); nur ein Import, der das Archiv vergrößern darf, schreibt die Datei "
             "dorthin (ans Archivende)";
    case Refusal::SlotPastFourGiB:
      return "der Platz des Eintrags endet jenseits von 4 GiB, die das Spiel nicht lesen kann "
             "(die Verzeichnisdatei ist wohl beschädigt); er wird nicht beschrieben";
    case Refusal::SlotPastEnd:
      return "der Platz des Eintrags reicht über das Ende der Datendatei hinaus; eine "
             "Backup-Kopie könnte ihn nicht ganz halten";
    // If the data file ends at byte 1000000 but a slot ends at 1002048, ProveSet would later
    // reject the set, because its recorded length lies before that slot's end.
    case Refusal::DataTooShort:
      return "die Datendatei endet vor dem Platz anderer Einträge (ein anderes Programm hat sie "
             "wohl gekürzt); das Archiv wird nicht vergrößert";
    case Refusal::NotAnEntryName:
      // Here other is the explanation itself, not an entry's name, and must read as German after
      // the colon.
      return "kein neuer Eintrag kann so heißen: " + other;
  }
  // Reached only by a value outside the enumerators.
  return {};
}

// Scripts compare these strings, so they must stay stable even where they differ from the
// enumerator, as differingRecords does. Restores also use entryMoved and notRestorable. The
// literals live as long as the program; callers free nothing.
const char* RefusalKind(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return "";
    case Refusal::DifferingSlots:
      return "differingRecords";
    case Refusal::NotRestorable:
      return "notRestorable";
    case Refusal::CaseTwin:
      return "caseTwin";
    case Refusal::Overlap:
      return "overlap";
    case Refusal::SourceIsCopy:
      return "sourceIsCopy";
    case Refusal::ForeignFile:
      return "foreignFile";
    case Refusal::NameRefused:
      return "nameRefused";
    case Refusal::EntryMoved:
      return "entryMoved";
    case Refusal::RecordsChanged:
      return "recordsChanged";
    case Refusal::PastFourGiB:
      return "pastFourGiB";
    case Refusal::ChangedElsewhere:
      return "changedElsewhere";
    case Refusal::GuardRecord:
      return "guardRecord";
    case Refusal::FirstRecordEmpty:
      return "firstRecordEmpty";
    case Refusal::SlotPastFourGiB:
      return "slotPastFourGiB";
    case Refusal::SlotPastEnd:
      return "slotPastEnd";
    case Refusal::DataTooShort:
      return "dataTooShort";
    case Refusal::NotAnEntryName:
      return "notAnEntryName";
  }
  // An unknown value still yields a non-empty kind, so it cannot pass for None.
  return "refused";
}

}  // namespace sw::jobs
