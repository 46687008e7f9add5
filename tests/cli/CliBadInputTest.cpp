// sektorwerk-cli refusing what it cannot run, before it writes anything, and its help.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/cli/CliScene.h"

namespace sw::cli::test {
namespace {

// A command line that must be refused: words with {img}, {dir}, {in}, {folder} and {sep} standing
// for the scene's archive, its directory file, its folder of files, the scene's own folder and the
// path separator, and the start of the first line expected on standard error (with the same
// stand-ins).
struct BadCase {
  Strings words;
  std::string message;
};

void PrintTo(const BadCase& c, std::ostream* out) {
  for (const std::string& word : c.words) {
    *out << word << ' ';
  }
}

std::string Fill(std::string text, const JobScene& s) {
  const std::pair<std::string, std::string> standIns[] = {
      {"{img}", s.archive.img},
      {"{dir}", s.archive.dir},
      {"{in}", s.in},
      {"{folder}", platform::PathText(s.folder.Path())},
      {"{sep}", Sep()}};
  for (const auto& [from, to] : standIns) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from)) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

class CliBadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(CliBadInputTest, IsRefusedInGermanWithStatusTwoAndNothingWritten) {
  JobScene s;
  s.Input("a.txd", "new");
  fs::create_directory(s.folder.Path() / "out");
  sw::test::WriteBytes(s.folder.Path() / "OTHER.DIR", sw::test::ReadBytes(s.archive.dir));
  const auto before = Tree(s.folder.Path());
  Strings args;
  for (const std::string& word : GetParam().words) {
    args.push_back(Fill(word, s));
  }
  const ProgramRun run = RunProgram(args, s.folder.Path());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  const std::string expected = Fill(GetParam().message, s);
  EXPECT_EQ(run.err.rfind(expected, 0), 0U) << run.err;
  EXPECT_NE(run.err.find("\nHilfe: sektorwerk-cli --help\n"), std::string::npos) << run.err;
  EXPECT_EQ(Tree(s.folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadInputTest,
    ::testing::Values(
        BadCase{{"import", "{folder}/none.img", "{in}"},
                "Archiv \"{folder}/none.img\" nicht gefunden"},
        BadCase{{"import", "{in}", "{in}"}, "\"{in}\" ist ein Ordner"},
        BadCase{{"import", "{img}", "{in}/none.txd"},
                "Datei oder Ordner \"{in}/none.txd\" nicht gefunden"},
        BadCase{{"import", "{img}", "{in}{sep}a.txd{sep}"},
                "Datei oder Ordner \"{in}{sep}a.txd{sep}\" nicht gefunden"},
        BadCase{{"import", "{img}"}, "Keine Datei angegeben"},
        BadCase{{"import", "--grow", "--no-backup", "{img}", "{in}"}, "--grow geht nur mit Backup"},
        BadCase{{"import"}, "Kein Archiv angegeben"},
        BadCase{{"import", "{img}", "{in}", "--frob"}, "Unbekannte Option \"--frob\""},
        BadCase{{"import", "--no-backup=vielleicht", "{img}", "{in}"},
                "Die Option \"--no-backup\" hat keinen gültigen Wert"},
        BadCase{{"check", "{dir}"},
                "Datei \"{dir}\" ist die Verzeichnisdatei eines Archivs; bitte die IMG-Datei"},
        // The directory file where the archive is meant, in any case: refused before it is
        // opened (it would stand for both files of the pair).
        BadCase{{"check", "{dir}", "{in}"},
                "Datei \"{dir}\" ist die Verzeichnisdatei eines Archivs; bitte die IMG-Datei"},
        BadCase{{"import", "--no-backup", "{dir}", "{in}"},
                "Datei \"{dir}\" ist die Verzeichnisdatei eines Archivs"},
        BadCase{{"import", "{folder}/OTHER.DIR", "{in}"},
                "Datei \"{folder}/OTHER.DIR\" ist die Verzeichnisdatei eines Archivs"},
        BadCase{{"list", "{dir}"}, "Datei \"{dir}\" ist die Verzeichnisdatei eines Archivs"},
        // A file that is no data file by its name, a ".txd" given first by mistake.
        BadCase{{"import", "{in}{sep}a.txd", "{in}"},
                "Datei \"{in}{sep}a.txd\" ist keine IMG-Datei (ihr Name endet nicht auf .img)"},
        BadCase{{"list", "{in}{sep}a.txd"}, "Datei \"{in}{sep}a.txd\" ist keine IMG-Datei"},
        BadCase{{"extract", "{dir}", "a.txd", "--to", "{folder}/out"},
                "Datei \"{dir}\" ist die Verzeichnisdatei eines Archivs"},
        BadCase{{"check", "{folder}/none.img", "{in}"},
                "Archiv \"{folder}/none.img\" nicht gefunden"},
        BadCase{{"list", "{in}"}, "\"{in}\" ist ein Ordner"},
        BadCase{{"list", "{img}", "more"}, "Zu viele Angaben: \"more\""},
        BadCase{{"restore", "{folder}/none.dirbak"},
                "Backup \"{folder}/none.dirbak\" nicht gefunden"},
        BadCase{{"restore", "{in}"}, "Der Ordner \"{in}\" ist kein Backup-Ordner"},
        BadCase{{"restore"}, "Kein Backup angegeben"},
        BadCase{{"extract", "{img}", "a.txd"}, "Kein Zielordner angegeben"},
        BadCase{{"extract", "{img}", "a.txd", "--to"},
                "Die Option \"--to\" hat keinen gültigen Wert"},
        BadCase{{"extract", "{img}", "a.txd", "--to", "{img}"},
                "Zielordner \"{img}\" ist kein Ordner"},
        BadCase{{"extract", "{img}", "--to", "{folder}/out"}, "Kein Eintrag angegeben"},
        BadCase{{"frob", "{img}"}, "Unbekannter Befehl \"frob\""},
        BadCase{{"--frob"}, "Unbekannte Option \"--frob\""}, BadCase{{}, "Kein Befehl angegeben"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CliRestoreBadInputTest, TheRestoreOfASetWithoutItsArchiveIsRefusedBeforeItDeletesAnything) {
  JobScene s;
  fs::create_directory(s.backupFolder);
  sw::test::WriteBytes(s.backupFolder + Sep() + "a.txd", s.OriginalSlot(1, 2));
  sw::test::WriteBytes(s.dirBackup, sw::test::ReadBytes(s.archive.dir));
  fs::remove(s.archive.img);
  const auto before = Tree(s.folder.Path());
  const ProgramRun run = RunProgram({"restore", s.dirBackup});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("Archiv \"" + s.folder / "gta3.img" + "\" nicht gefunden", 0), 0U)
      << run.err;
  EXPECT_EQ(Tree(s.folder.Path()), before);
}

// A typing mistake that named the archive for its set: refused before anything is read or
// written, and the set beside that archive named.
TEST(CliRestoreBadInputTest, TheArchiveGivenForItsSetIsRefusedAndTheSetBesideItNamed) {
  JobScene s;
  s.Input("a.txd", "new");
  ASSERT_EQ(RunProgram({"import", s.archive.img, s.in}).status, 0);
  const auto before = Tree(s.folder.Path());
  const ProgramRun run = RunProgram({"restore", s.archive.img, s.archive.img});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("Datei \"" + s.archive.img +
                              "\" ist keine Backup-Datei eines Backup-Satzes (ihr Name endet nicht "
                              "auf .dirbak); gemeint ist vielleicht \"" +
                              s.dirBackup + "\"",
                          0),
            0U)
      << run.err;
  EXPECT_EQ(Tree(s.folder.Path()), before);
}

// The keys of a document, in their order.
Strings Keys(const ProgramRun& run) {
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(run.out);
  Strings keys;
  for (auto item = document.begin(); item != document.end(); ++item) {
    keys.push_back(item.key());
  }
  return keys;
}

// With --json a refused command line is the one document on standard output too: the whole
// document of its command, with the same keys in the same order as a run of it prints, and the
// refusal as its error.
TEST(CliJsonBadInputTest, ARefusalIsTheWholeDocumentOfItsCommand) {
  JobScene s;
  s.Input("a.txd", "new");
  fs::create_directory(s.folder.Path() / "out");
  struct Case {
    Strings refused;
    std::string message;
    Strings runs;  // the same command, with arguments it runs with
  };
  // In this order: the import makes the set that the restore writes back.
  const Case cases[] = {
      {{"import", "--json", "{folder}/none.img", "{in}"},
       "Archiv \"{folder}/none.img\" nicht gefunden",
       {"import", "--json", "{img}", "{in}"}},
      {{"import", "{img}", "{in}", "--frob", "--json"},
       "Unbekannte Option \"--frob\"",
       {"import", "--json", "{img}", "{in}"}},
      {{"check", "--json", "{dir}", "{in}"},
       "Datei \"{dir}\" ist die Verzeichnisdatei eines Archivs; bitte die IMG-Datei des Archivs "
       "angeben",
       {"check", "--json", "{img}", "{in}"}},
      {{"check", "--json", "{dir}"},
       "Datei \"{dir}\" ist die Verzeichnisdatei eines Archivs; bitte die IMG-Datei des Archivs "
       "angeben",
       {"check", "--json", "{img}"}},
      {{"list", "--json"},
       "Kein Archiv angegeben: nennen Sie die .img-Datei",
       {"list", "--json", "{img}"}},
      {{"extract", "--json", "{img}", "a.txd"},
       "Kein Zielordner angegeben: --to ORDNER fehlt",
       {"extract", "--json", "{img}", "a.txd", "--to", "{folder}/out"}},
      {{"extract", "--json", "{img}", "a.txd", "--to"},
       "Die Option \"--to\" hat keinen gültigen Wert",
       {"extract", "--json", "{img}", "a.txd", "--to", "{folder}/out"}},
      {{"restore", "--json", "{folder}/none.dirbak"},
       "Backup \"{folder}/none.dirbak\" nicht gefunden (erwartet: eine .dirbak-Datei oder ein "
       "Backup-Ordner ..._img)",
       {"restore", "--json", "{folder}{sep}gta3.dirbak"}},
  };
  for (const Case& c : cases) {
    Strings refusedArgs;
    for (const std::string& word : c.refused) {
      refusedArgs.push_back(Fill(word, s));
    }
    Strings runArgs;
    for (const std::string& word : c.runs) {
      runArgs.push_back(Fill(word, s));
    }
    SCOPED_TRACE(c.refused.front() + " " + c.message);
    const ProgramRun refused = RunProgram(refusedArgs);
    const ProgramRun runs = RunProgram(runArgs);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(runs.status, 2) << runs.err;
    EXPECT_EQ(refused.err.rfind(Fill(c.message, s), 0), 0U) << refused.err;
    EXPECT_EQ(Keys(refused), Keys(runs));
    EXPECT_EQ(Document(refused).at("command"), c.refused.front());
    EXPECT_EQ(Document(refused).at("error"), Fill(c.message, s));
  }

  // Without a command it is a document still, of no command.
  const ProgramRun none = RunProgram({"--json"});
  EXPECT_EQ(none.status, 2);
  const nlohmann::json noCommand = {
      {"command", nullptr},
      {"error", "Kein Befehl angegeben (import, restore, list, check oder extract)"}};
  EXPECT_EQ(Document(none), noCommand);
}

TEST(CliHelpTest, HelpAndVersionAreGermanOnStandardOutputWithStatusZero) {
  const ProgramRun help = RunProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const std::string part : {"Aufruf: sektorwerk-cli", "Befehle:", "import", "restore", "list",
                                 "check", "extract", "Exit-Status"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(help.out.find("Usage"), std::string::npos);

  // Each command's help: its usage with what it needs unbracketed, and an example of its own.
  struct CommandHelp {
    std::string command;
    std::string usage;
    Strings parts;
  };
  const CommandHelp commands[] = {
      {"import",
       "Aufruf: sektorwerk-cli import [OPTIONEN] archiv dateien...\n",
       {"--no-backup", "--grow"}},
      {"restore", "Aufruf: sektorwerk-cli restore [OPTIONEN] backup [archiv]\n", {}},
      {"list", "Aufruf: sektorwerk-cli list [OPTIONEN] archiv\n", {}},
      {"check",
       "Aufruf: sektorwerk-cli check [OPTIONEN] archiv [dateien...]\n",
       {"--no-backup", "--grow"}},
      {"extract",
       "Aufruf: sektorwerk-cli extract [OPTIONEN] archiv namen... --to ORDNER\n",
       {"--to ORDNER (Pflicht)"}},
  };
  for (const CommandHelp& c : commands) {
    const ProgramRun run = RunProgram({c.command, "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(c.usage), std::string::npos) << run.out;
    for (const std::string& part : c.parts) {
      EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }
    const std::size_t example = run.out.find("Beispiel: ");
    EXPECT_EQ(run.out.find("Beispiel: sektorwerk-cli " + c.command + " "), example) << run.out;
    EXPECT_EQ(run.out.find("Beispiel: ", example + 1), std::string::npos) << run.out;
  }

  const ProgramRun version = RunProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "sektorwerk-cli 1.0\n");
}

}  // namespace
}  // namespace sw::cli::test
