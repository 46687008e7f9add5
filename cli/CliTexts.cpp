// The command-line program's own German texts.
#include "cli/CliTexts.h"

#include "jobs/Counted.h"

namespace sw::cli {
namespace {

// Puts the marks around the text and escapes nothing inside it; PrintableName is the one that
// makes control characters visible.
std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

// Like the other messages here it ends without a line break; whoever prints it adds that.
std::string NoSuchFileOrFolder(const std::string& path) {
  return "Datei oder Ordner " + Quoted(path) + " nicht gefunden";
}

std::string ArchiveNotFound(const std::string& path) {
  return "Archiv " + Quoted(path) + " nicht gefunden";
}

// Names both accepted forms, since restore takes either a .dirbak file or a folder ending in _img.
std::string SetNotFound(const std::string& path) {
  return "Backup " + Quoted(path) + " nicht gefunden (erwartet: eine .dirbak-Datei oder ein " +
         "Backup-Ordner ..._img)";
}

std::string NotABackupFolder(const std::string& path) {
  return "Der Ordner " + Quoted(path) + " ist kein Backup-Ordner (sein Name endet nicht auf _img)";
}

std::string TargetIsNoFolder(const std::string& path) {
  return "Zielordner " + Quoted(path) + " ist kein Ordner";
}

std::string NoArchiveNamed() {
  return "Kein Archiv angegeben: nennen Sie die .img-Datei";
}

std::string OverwriteChangedHint() {
  return "Seit dem Import veränderte Einträge blieben, wie sie sind; mit --overwrite-changed "
         "bekommen auch sie ihr Original zurück (ihre Änderungen gehen dabei verloren)";
}

std::string NoSetNamed() {
  return "Kein Backup angegeben: nennen Sie die .dirbak-Datei oder den Backup-Ordner";
}

std::string NoFilesNamed() {
  return "Keine Datei angegeben: nennen Sie nach dem Archiv mindestens eine Datei oder einen "
         "Ordner";
}

std::string NoNamesNamed() {
  return "Kein Eintrag angegeben: nennen Sie nach dem Archiv mindestens einen Namen";
}

// Without a backup set there would be nothing to undo the growth with, so the text gives the
// reason and not just the refusal.
std::string GrowNeedsBackup() {
  return "--grow geht nur mit Backup: nur die Wiederherstellung eines Backup-Satzes macht ein "
         "gewachsenes Archiv rückgängig";
}

std::string AddNeedsBackup() {
  return "--add geht nur mit Backup: nur die Wiederherstellung eines Backup-Satzes nimmt neue "
         "Einträge wieder heraus";
}

std::string NoTargetFolder() {
  return "Kein Zielordner angegeben: --to ORDNER fehlt";
}

std::string NoCommand() {
  return "Kein Befehl angegeben (import, restore, list, check oder extract)";
}

// For a word met where no command was recognized; once there is a command, a surplus word gets
// TooManyArguments instead.
std::string UnknownCommand(const std::string& word) {
  return "Unbekannter Befehl " + Quoted(word);
}

std::string UnknownArgument(const std::string& word) {
  return "Unbekannte Option " + Quoted(word);
}

std::string TooManyArguments(const std::string& word) {
  return "Zu viele Angaben: " + Quoted(word) + " wird nicht erwartet";
}

// Expects the option with its dashes. When the parser's message names no option, CommandLineWrong
// is used in its place.
std::string OptionValueWrong(const std::string& option) {
  return "Die Option " + Quoted(option) + " hat keinen gültigen Wert";
}

std::string CommandLineWrong() {
  return "Die Befehlszeile ist ungültig";
}

std::string HelpHint() {
  return "Hilfe: sektorwerk-cli --help";
}

std::string DroppedNote(const std::string& file, const std::string& usedFile) {
  return "Hinweis: " + Quoted(file) + " wird nicht importiert, da " + Quoted(usedFile) +
         " denselben Namen hat und später angegeben ist";
}

// An empty note leaves out the brackets as well: car.txd without a note gives "car.txd: wird
// ersetzt".
std::string WouldReplaceLine(const std::string& name, const std::string& note) {
  return name + ": wird ersetzt" + (note.empty() ? "" : " (" + note + ")");
}

std::string FromFolderLine(const std::string& folder) {
  return "Aus dem Ordner " + Quoted(folder) + ":";
}

// The brackets are fixed here, unlike in WouldReplaceLine, so where should not be empty.
std::string WouldAddLine(const std::string& name, const std::string& where) {
  return name + ": wird angehängt (" + where + ")";
}

std::string WouldNotReplaceLine(const std::string& name, const std::string& reason) {
  return name + ": wird nicht ersetzt (" + reason + ")";
}

// The noun goes by total, the verb by replacing: with 1 of 3 files the verb is "würde", with 0 or
// 2 it is "würden".
std::string CheckSummary(std::size_t replacing, std::size_t total) {
  return std::to_string(replacing) + " von " + jobs::Counted(total, "Datei", "Dateien") +
         (replacing == 1 ? " würde" : " würden") + " ersetzt, nichts wurde geschrieben";
}

std::string PrintableName(const std::string& name) {
  static constexpr char HexDigits[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : name) {
    // Where char is signed, a byte from 0x80 up is negative: it would pass as a control character
    // below 0x20, and its shifted value would index before the digits. The cast keeps it in 0 to
    // 255.
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) {
      out += "\\x";
      // The high four bits come first, then the low four: 0x1B gives digits 1 and 11, so the name
      // shows \x1b.
      out += HexDigits[code >> 4U];
      out += HexDigits[code & 0x0FU];
    } else {
      // Quotes and backslashes pass through here too, so the result is for reading and cannot be
      // parsed back without doubt.
      out += c;
    }
  }
  out += '"';
  return out;
}

// The index is printed as it comes, with no offset added; the caller decides where counting
// starts.
std::string GameTripLine(std::uint64_t index, const std::string& name, const std::string& what) {
  return "Nr. " + std::to_string(index) + " " + PrintableName(name) + ": " + what;
}

std::string GameCheckSummary(std::uint64_t trips) {
  // Zero gets a sentence of its own, as a count of 0 would not say plainly that the game can read
  // the archive.
  if (trips == 0) {
    return "Das Spiel kann das Archiv ohne Fehler lesen; nichts wurde geschrieben";
  }
  return jobs::Counted(trips, "Stelle", "Stellen") +
         ", über die das Spiel beim Lesen stolpert; nichts wurde geschrieben";
}

}  // namespace sw::cli
