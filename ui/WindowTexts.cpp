// The windows' own German texts.
#include "ui/WindowTexts.h"

#include "jobs/Counted.h"
#include "platform/PathRules.h"

namespace sw::ui {

// The path is quoted as passed in; TForm3::Load gives the text as typed, not the resolved path.
std::string NotFoundMessage(const std::string& path) {
  return "Datei \"" + path + "\" konnte nicht gefunden werden!";
}

std::string SetFolderGivenMessage(const std::string& path) {
  return "\"" + path + "\" ist ein Ordner, erwartet wird die .dirbak-Datei eines Backup-Satzes";
}

std::string StartFailedMessage(const std::string& errorText) {
  return "Der Vorgang konnte nicht gestartet werden: " + errorText;
}

std::string CloseWaitsText() {
  return "Das Programm endet nach dem laufenden Vorgang.";
}

// Folders are listed in the order given and not merged: two of the same name in different places
// show that name twice. An empty list leaves just the count and the colon.
std::string GatheredFromText(const std::vector<std::string>& folders) {
  const platform::PathRules& rules = platform::PathRules::Host();
  std::string text = "Aus " + jobs::Counted(folders.size(), "Ordner", "Ordnern") + ": ";
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // A whole path would leave room for the first folder's start alone; a root has no name.
    const std::string name = rules.FileNamePart(folders[i]);
    // The comma goes before every name but the first, so none trails at the end.
    text += (i == 0 ? "" : ", ") + (name.empty() ? folders[i] : name);
  }
  return text;
}

// The text promises an unchanged selection, so the caller must leave it alone when showing this.
std::string NothingDroppedMessage() {
  return "Unter dem Abgelegten ist keine vorhandene Datei und kein lesbarer Ordner mit Dateien; "
         "die Auswahl bleibt, wie sie war.";
}

// The noun follows total, not shown: 1 of 16000 gives "1 von 16000 Einträgen". The contents window
// passes 0 and 0 while no archive is loaded.
std::string ShownEntriesText(std::uint64_t shown, std::uint64_t total) {
  return std::to_string(shown) + " von " + jobs::Counted(total, "Eintrag", "Einträgen");
}

std::string ExtractFolderTitle() {
  return "Ordner, in den die gewählten Einträge kopiert werden";
}

std::string NothingSelectedMessage() {
  return "Es ist kein Eintrag gewählt: bitte die Einträge in der Liste markieren";
}

// The empty strings are blank lines that space the panel and count towards its twelve lines. The
// version also stands in CreditLine, so the two have to be changed together.
std::vector<std::string> InfoLines() {
  return {
      "Programm-Version: 1.0 Beta",
      "",
      "",
      "programmiert von dem Sektorwerk-Projekt",
      "",
      "Web-Site:   Sektorwerk-Projekt",
      "",
      "Email:          Sektorwerk-Projekt",
      "",
      "",
      "Die Benutzung dieser Software ist auf eigene Gefahr!",
      "Ich hafte nicht für Datenverluste oder andere Schäden.",
  };
}

std::string CreditLine() {
  return "Sektorwerk-Projekt - Version 1.0 Beta";
}

}  // namespace sw::ui
