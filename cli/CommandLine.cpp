// The command line parsed with CLI11, its help and every parser message in German.
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/CliTexts.h"
#include "cli/Documents.h"
#include "cli/HelpFormat.h"
#include "cli/Outcome.h"

namespace sw::cli {
namespace {

constexpr char ProgramName[] = "sektorwerk-cli";
constexpr char Version[] = "sektorwerk-cli 1.0";

// What every help ends with, after its own example.
constexpr char HelpEnd[] =
    "--json (vor oder nach dem Befehl): ein JSON-Dokument statt Textzeilen.\n"
    "Exit-Status: 0 alle Dateien erledigt, 1 einige fehlgeschlagen, 2 Abbruch durch einen "
    "Fehler oder falsche Angaben.";

// Adds a command with the settings all commands share. The app owns the returned object, so the
// pointer is good only as long as the app lives.
CLI::App* Command(CLI::App& app, const std::string& name, const std::string& description,
                  const std::string& example) {
  CLI::App* command = app.add_subcommand(name, description);
  command->group("Befehle");
  command->set_help_flag("-h,--help", "Diese Hilfe zeigen");
  command->allow_extras();  // unknown options are told apart and named in German below
  command->fallthrough();   // --json may stand before or after the command's name
  command->footer("Beispiel: " + example + "\n" + HelpEnd);
  return command;
}

// The first word the parser did not take: an unknown option, or one word too many.
std::string LeftOverMessage(const std::vector<std::string>& left, bool isCommand) {
  // Needs at least one word: front() on an empty list is undefined, so both callers check first.
  const std::string& word = left.front();
  // A lone "-" is taken as a word, not an option. After a command, "--foo" is reported as an
  // unknown option and "foo" as one word too many; without a command "foo" is an unknown command.
  if (word.size() > 1 && word.front() == '-') {
    return UnknownArgument(word);
  }
  return isCommand ? TooManyArguments(word) : UnknownCommand(word);
}

// The option a parser message is about: the first word in it that starts with "--".
std::string OptionOf(const CLI::Error& e) {
  // CLI11's messages are English, so only the option's name is taken from them and put into a
  // German text. A message that begins "--to: " yields "--to".
  const std::string what = e.what();
  const std::size_t from = what.find("--");
  if (from == std::string::npos) {
    return {};
  }
  // The hyphen belongs to the allowed characters, so "--no-backup" stays whole. If the name runs
  // to the end of the message, the rest is taken.
  const std::size_t to = what.find_first_not_of(
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-", from);
  return what.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// A wrong command line: the message on standard error and, when a document was asked for, the
// document of the command (when one was recognized) with the message as its error.
ParsedCommandLine Wrong(const std::string& message, bool json,
                        const std::optional<Arguments>& command) {
  // No arguments are returned, which keeps a command from running; the text carries the message
  // and the help hint on a line each.
  ParsedCommandLine parsed{std::nullopt, message + "\n" + HelpHint() + "\n", true, ExitError, {}};
  if (json) {
    parsed.document = RefusalDocument(command, message);
  }
  return parsed;
}

}  // namespace

// Declares the commands with their options bound to one Arguments, lets CLI11 fill it, then finds
// out which command was met and whether words are left over. The result either holds arguments to
// run with or a text and an exit status. Help and version end in ExitDone, a wrong command line in
// ExitError.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  CLI::App app("Schreibt Dateien in GTA3-Archive (.img/.dir) und stellt Backups wieder her.",
               ProgramName);
  // Set before the commands are added: they share it.
  auto format = std::make_shared<HelpFormat>();
  app.formatter(format);
  app.option_defaults()->group("Optionen");
  app.set_help_flag("-h,--help", "Diese Hilfe zeigen");
  app.set_version_flag("--version", std::string(Version), "Die Version zeigen");
  // Without this CLI11 would throw its own English error for an unknown word; so the word stays in
  // remaining() and is reported below.
  app.allow_extras();
  app.footer(std::string("Beispiel: sektorwerk-cli import gta3.img mods/\n") + HelpEnd +
             "\nHilfe zu einem Befehl: sektorwerk-cli BEFEHL --help");

  // The options keep references to these fields and write to them during the parse, so the object
  // must stay in place until then. Several commands share a field, such as archive; kind is not
  // set by the parser but by named() below.
  Arguments a;
  app.add_flag("--json", a.json, "Ein JSON-Dokument statt Textzeilen ausgeben");

  CLI::App* import =
      Command(app, "import",
              "Dateien in die gleichnamigen Einträge des Archivs schreiben (mit Backup, außer "
              "--no-backup)",
              "sektorwerk-cli import gta3.img mods/");
  // The archive must be added before the files: positionals fill in the order they are added, and
  // the list takes all that follow. "import gta3.img a.txd b.txd" sets archive to gta3.img and
  // items to the other two.
  format->Needed(import->add_option("archiv", a.archive, "Die .img-Datei des Archivs")
                     ->type_name("ARCHIV.img"));
  format->Needed(import
                     ->add_option("dateien", a.items,
                                  "Dateien oder Ordner (ein Ordner steht für seine Dateien)")
                     ->type_name("DATEI|ORDNER"));
  import->add_flag("--no-backup", a.noBackup, "Kein Backup der ersetzten Einträge anlegen");
  import->add_flag("--recursive", a.recursive,
                   "Aus einem Ordner auch die Dateien der Ordner darunter nehmen");
  import->add_flag("--add", a.add,
                   "Dateien ohne Eintrag als neue Einträge ans Archiv anhängen (mit Backup; die "
                   "Wiederherstellung nimmt sie wieder heraus)");
  import->add_flag("--grow", a.grow,
                   "Zu große Dateien ans Archivende schreiben (mit Backup; die "
                   "Wiederherstellung macht es rückgängig)");

  CLI::App* restore = Command(app, "restore",
                              "Ein Backup zurück in das Archiv schreiben und aus dem Backup "
                              "entfernen",
                              "sektorwerk-cli restore gta3.dirbak");
  format->Needed(
      restore->add_option("backup", a.set, "Die .dirbak-Datei oder der Backup-Ordner ..._img")
          ->type_name("SET.dirbak|SET_img"));
  // Not marked as needed: left out, archive stays empty, which stands for the archive beside the
  // backup. It comes second, so a single word is always the backup.
  restore
      ->add_option("archiv", a.archive, "Die .img-Datei (sonst die gleichnamige neben dem Backup)")
      ->type_name("ARCHIV.img");
  restore->add_flag("--overwrite-changed", a.overwriteChanged,
                    "Die Originale auch über Einträge schreiben, die seit dem Import verändert "
                    "wurden (die Änderungen gehen verloren)");

  CLI::App* list = Command(app, "list", "Jeden Eintrag des Verzeichnisses zeigen, mit Hinweisen",
                           "sektorwerk-cli list gta3.img");
  format->Needed(
      list->add_option("archiv", a.archive, "Die .img-Datei des Archivs")->type_name("ARCHIV.img"));

  CLI::App* check = Command(app, "check",
                            "Prüfen, was ein Import täte, ohne etwas zu schreiben; ohne Dateien: "
                            "worüber das Spiel beim Lesen des Archivs stolpern würde",
                            "sektorwerk-cli check gta3.img mods/");
  format->Needed(check->add_option("archiv", a.archive, "Die .img-Datei des Archivs")
                     ->type_name("ARCHIV.img"));
  // Not marked as needed either, since an empty list has a meaning here: CheckCommand then goes on
  // to GameCheckCommand.
  check
      ->add_option("dateien", a.items,
                   "Dateien oder Ordner (ohne: das Archiv prüfen, wie das Spiel es liest)")
      ->type_name("DATEI|ORDNER");
  check->add_flag("--no-backup", a.noBackup, "So prüfen, wie ein Import ohne Backup liefe");
  check->add_flag("--recursive", a.recursive,
                  "Aus einem Ordner auch die Dateien der Ordner darunter nehmen");
  check->add_flag(
      "--add", a.add,
      "So prüfen, wie ein Import mit --add liefe: was als neuer Eintrag angehängt würde");
  check->add_flag("--grow", a.grow,
                  "So prüfen, wie ein Import mit --grow liefe: was ans Archivende käme");

  CLI::App* extract = Command(app, "extract", "Einträge als Dateien in einen Ordner kopieren",
                              "sektorwerk-cli extract gta3.img car.txd --to auszug/");
  format->Needed(extract->add_option("archiv", a.archive, "Die .img-Datei des Archivs")
                     ->type_name("ARCHIV.img"));
  format->Needed(extract->add_option("namen", a.items, "Namen der Einträge")->type_name("NAME"));
  // An option with dashes and not a positional, because the list of names before it would take the
  // folder as one more name.
  format->Needed(extract
                     ->add_option("--to", a.targetFolder,
                                  "Der Zielordner, angelegt, wenn es ihn nicht gibt (vorhandene "
                                  "Dateien bleiben)")
                     ->type_name("ORDNER"));

  using Entry = std::pair<CLI::App*, CommandKind>;
  // Ties each parser command to its kind. A command missing here would be parsed but never found
  // by met(), and the user would be told that no command was given.
  const std::vector<Entry> commands = {{import, CommandKind::Import},
                                       {restore, CommandKind::Restore},
                                       {list, CommandKind::List},
                                       {check, CommandKind::Check},
                                       {extract, CommandKind::Extract}};
  // The command the parser has met, if any.
  const auto met = [&]() -> const Entry* {
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [](const Entry& entry) { return entry.first->parsed(); });
    // Points into commands, so it must not outlive that list.
    return found == commands.end() ? nullptr : &*found;
  };
  // Its arguments, as far as the parser has taken them.
  const auto named = [&](const Entry* command) -> std::optional<Arguments> {
    if (command == nullptr) {
      return std::nullopt;
    }
    // Works on a copy and sets the kind there. After a parse error the copy holds just what had
    // been read by then, which is enough for the refusal document.
    Arguments arguments = a;
    arguments.kind = command->second;
    return arguments;
  };

  try {
    // CLI11 reports help and version by exceptions as well. Their types derive from ParseError, so
    // its handler must stay last or it would treat a call for help as a wrong command line.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // help() passes on to the command that was met, so "import --help" shows the help of import
    // and not the program's.
    return {std::nullopt, app.help(), false, ExitDone, {}};
  } catch (const CLI::CallForAllHelp&) {
    return {std::nullopt, app.help("", CLI::AppFormatMode::All), false, ExitDone, {}};
  } catch (const CLI::CallForVersion& e) {
    return {std::nullopt, std::string(e.what()) + "\n", false, ExitDone, {}};
  } catch (const CLI::ParseError& e) {
    // The parser may have stopped before it took --json: the words tell.
    const bool json = std::any_of(
        argv + 1, argv + argc, [](const char* word) { return std::string_view(word) == "--json"; });
    const std::string option = OptionOf(e);
    // The error may come before any command was recognized; met() is then null and the refusal
    // goes out without one.
    return Wrong(option.empty() ? CommandLineWrong() : OptionValueWrong(option), json,
                 named(met()));
  }

  if (const Entry* command = met()) {
    // What the command did not take falls through to the program's level.
    std::vector<std::string> left = command->first->remaining();
    // The command's own leftovers stand first, and LeftOverMessage looks only at the first word,
    // so one message comes out even if several words are wrong.
    const std::vector<std::string> above = app.remaining();
    left.insert(left.end(), above.begin(), above.end());
    if (!left.empty()) {
      return Wrong(LeftOverMessage(left, true), a.json, named(command));
    }
    // The one way out that carries arguments to run: a command was met and no word is left.
    return {named(command), {}, false, ExitDone, {}};
  }
  if (!app.remaining().empty()) {
    // No command was met, so the first leftover is judged as a mistyped one: "imprt gta3.img"
    // names "imprt".
    return Wrong(LeftOverMessage(app.remaining(), false), a.json, std::nullopt);
  }
  // Reached when nothing is left over either, as with an empty command line or "--json" alone.
  return Wrong(NoCommand(), a.json, std::nullopt);
}

}  // namespace sw::cli
