#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

#include "cli/CliTexts.h"
#include "cli/Outcome.h"

namespace sw::cli {
namespace {

constexpr char ProgramName[] = "sektorwerk-cli";
constexpr char Version[] = "sektorwerk-cli 1.0";

void GermanLabels(CLI::App& app) {
  const std::shared_ptr<CLI::FormatterBase> format = app.get_formatter();
  format->label("Usage", "Aufruf");
  format->label("OPTIONS", "OPTIONEN");
  format->label("SUBCOMMAND", "BEFEHL");
  format->label("SUBCOMMANDS", "BEFEHLE");
  format->label("Positionals", "Angaben");
  format->label("REQUIRED", "nötig");
  format->label("TEXT", "TEXT");
  format->column_width(34);
  app.option_defaults()->group("Optionen");
}

CLI::App* Command(CLI::App& app, const std::string& name, const std::string& description) {
  CLI::App* command = app.add_subcommand(name, description);
  command->group("Befehle");
  command->set_help_flag("-h,--help", "Diese Hilfe zeigen");
  command->allow_extras();  // unknown options are told apart and named in German below
  command->fallthrough();   // --json may stand before or after the command's name
  return command;
}

// The first word the parser did not take: an unknown option, or one word too many.
std::string LeftOverMessage(const std::vector<std::string>& left, bool isCommand) {
  const std::string& word = left.front();
  if (word.size() > 1 && word.front() == '-') {
    return UnknownArgument(word);
  }
  return isCommand ? TooManyArguments(word) : UnknownCommand(word);
}

// The option a parser message is about: the first word in it that starts with "--".
std::string OptionOf(const CLI::Error& e) {
  const std::string what = e.what();
  const std::size_t from = what.find("--");
  if (from == std::string::npos) {
    return {};
  }
  const std::size_t to = what.find_first_not_of(
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-", from);
  return what.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

ParsedCommandLine Wrong(const std::string& message) {
  return {std::nullopt, message + "\n" + HelpHint() + "\n", true, ExitError};
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  CLI::App app("Schreibt Dateien in GTA3-Archive (.img/.dir) und stellt Backups wieder her.",
               ProgramName);
  GermanLabels(app);
  app.set_help_flag("-h,--help", "Diese Hilfe zeigen");
  app.set_version_flag("--version", std::string(Version), "Die Version zeigen");
  app.allow_extras();
  app.footer(
      "Beispiel: sektorwerk-cli import gta3.img mods/\n"
      "--json (vor oder nach dem Befehl): ein JSON-Dokument statt Textzeilen.\n"
      "Exit-Status: 0 alle Dateien erledigt, 1 einige fehlgeschlagen, 2 Abbruch durch einen "
      "Fehler oder falsche Angaben.\n"
      "Hilfe zu einem Befehl: sektorwerk-cli BEFEHL --help");

  Arguments a;
  app.add_flag("--json", a.json, "Ein JSON-Dokument statt Textzeilen ausgeben");

  CLI::App* import =
      Command(app, "import",
              "Dateien in die gleichnamigen Einträge des Archivs schreiben (mit Backup, außer "
              "--no-backup)");
  import->add_option("archiv", a.archive, "Die .img-Datei des Archivs")->type_name("ARCHIV.img");
  import->add_option("dateien", a.items, "Dateien oder Ordner (ein Ordner steht für seine Dateien)")
      ->type_name("DATEI|ORDNER");
  import->add_flag("--no-backup", a.noBackup, "Kein Backup der ersetzten Einträge anlegen");

  CLI::App* restore = Command(app, "restore",
                              "Ein Backup zurück in das Archiv schreiben und aus dem Backup "
                              "entfernen");
  restore->add_option("backup", a.set, "Die .dirbak-Datei oder der Backup-Ordner ..._img")
      ->type_name("SET.dirbak|SET_img");
  restore
      ->add_option("archiv", a.archive, "Die .img-Datei (sonst die gleichnamige neben dem Backup)")
      ->type_name("ARCHIV.img");

  CLI::App* list = Command(app, "list", "Jeden Eintrag des Verzeichnisses zeigen, mit Hinweisen");
  list->add_option("archiv", a.archive, "Die .img-Datei des Archivs")->type_name("ARCHIV.img");

  CLI::App* check = Command(app, "check", "Prüfen, was ein Import täte, ohne etwas zu schreiben");
  check->add_option("archiv", a.archive, "Die .img-Datei des Archivs")->type_name("ARCHIV.img");
  check->add_option("dateien", a.items, "Dateien oder Ordner")->type_name("DATEI|ORDNER");
  check->add_flag("--no-backup", a.noBackup, "So prüfen, wie ein Import ohne Backup liefe");

  CLI::App* extract = Command(app, "extract", "Einträge als Dateien in einen Ordner kopieren");
  extract->add_option("archiv", a.archive, "Die .img-Datei des Archivs")->type_name("ARCHIV.img");
  extract->add_option("namen", a.items, "Namen der Einträge")->type_name("NAME");
  extract->add_option("--to", a.targetFolder, "Der Zielordner (vorhandene Dateien bleiben)")
      ->type_name("ORDNER");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, app.help(), false, ExitDone};
  } catch (const CLI::CallForAllHelp&) {
    return {std::nullopt, app.help("", CLI::AppFormatMode::All), false, ExitDone};
  } catch (const CLI::CallForVersion& e) {
    return {std::nullopt, std::string(e.what()) + "\n", false, ExitDone};
  } catch (const CLI::ParseError& e) {
    const std::string option = OptionOf(e);
    return Wrong(option.empty() ? CommandLineWrong() : OptionValueWrong(option));
  }

  const std::vector<std::pair<CLI::App*, CommandKind>> commands = {{import, CommandKind::Import},
                                                                   {restore, CommandKind::Restore},
                                                                   {list, CommandKind::List},
                                                                   {check, CommandKind::Check},
                                                                   {extract, CommandKind::Extract}};
  for (const auto& [command, kind] : commands) {
    if (command->parsed()) {
      // What the command did not take falls through to the program's level.
      std::vector<std::string> left = command->remaining();
      const std::vector<std::string> above = app.remaining();
      left.insert(left.end(), above.begin(), above.end());
      if (!left.empty()) {
        return Wrong(LeftOverMessage(left, true));
      }
      a.kind = kind;
      return {a, {}, false, ExitDone};
    }
  }
  if (!app.remaining().empty()) {
    return Wrong(LeftOverMessage(app.remaining(), false));
  }
  return Wrong(NoCommand());
}

}  // namespace sw::cli
