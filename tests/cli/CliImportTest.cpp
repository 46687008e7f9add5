// sektorwerk-cli import as a process: the windows' messages, misses, folders and documents.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <optional>
#include <string>

#include "jobs/ImportJob.h"
#include "jobs/RunRecord.h"
#include "tests/cli/CliScene.h"

namespace sw::cli::test {
namespace {

using sw::test::Pattern;
using sw::test::ReadBytes;
using sw::test::WriteBytes;

// Takes the text from the same function the job offers, so the tests follow its wording and check
// that the folder named is the one of this scene.
std::string BackupLine(const JobScene& s) {
  return jobs::BackupFolderMessage(s.backupFolder);
}

// Checks both sides of an import with backup: the new bytes in the data file, and the former slots
// and directory in the backup.
TEST(CliImportTest, WithBackupPrintsTheWindowsMessagesAndKeepsTheOldSlots) {
  JobScene s;
  const std::string a = s.Input("a.txd", Pattern(3000, 1));
  const std::string b = s.Input("b.dff", Pattern(2048, 2));
  const ProgramRun run =
      RunProgram({"import", s.archive.img, s.in + Sep() + "a.txd", s.in + Sep() + "b.dff"});

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.OutLines(), (Strings{"2 Texturen ersetzt!", BackupLine(s)}));
  EXPECT_EQ(run.err, "");  // not a terminal: no progress bar
  std::string expected = s.OriginalWith(1, a);
  // b.dff begins at byte 3 * 2048 = 6144 and its 2048 bytes fill the one sector exactly, so
  // nothing of the old content remains there.
  expected.replace(std::size_t{3} * 2048, b.size(), b);
  EXPECT_EQ(s.Data(), expected);
  // The copies hold whole slots, here two sectors for a.txd, and not the length of the file that
  // replaced them.
  EXPECT_EQ(ReadBytes(s.backupFolder + Sep() + "a.txd"), s.OriginalSlot(1, 2));
  EXPECT_EQ(ReadBytes(s.backupFolder + Sep() + "b.dff"), s.OriginalSlot(3, 1));
  // The directory can be compared with its backup after the run because files that fit their slots
  // leave the records as they are.
  EXPECT_EQ(ReadBytes(s.dirBackup), ReadBytes(s.archive.dir));
}

// Of a name whose records hold differing bytes the game reads the first: with backup, that is
// the one replaced and restored; without, every record is replaced.
TEST(CliImportTest, ANameOfDifferingRecordsIsReplacedInTheFirstWithBackupAndInAllWithout) {
  // The same archive is built anew in both passes, since the first one writes to it.
  for (const bool backup : {true, false}) {
    SCOPED_TRACE(backup ? "backup" : "no backup");
    sw::test::TempFolder folder;
    const auto a = sw::test::WriteArchive(
        folder.Path(), "gta3",
        {{"x.txd", 0, 1, "first"}, {"y.dff", 1, 1, ""}, {"x.txd", 2, 1, "later"}});
    const std::string original = ReadBytes(a.img);
    fs::create_directory(folder.Path() / "in");
    WriteBytes(folder.Path() / "in" / "x.txd", "new");
    Strings args = {"import", "--json", a.img, folder / "in"};
    if (!backup) {
      args.push_back("--no-backup");
    }
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.status, 0) << run.out;
    const nlohmann::json d = Document(run);
    // The count is by name and not by record: it is 1 even in the pass without backup, which
    // writes to both records.
    EXPECT_EQ(d.at("replaced"), 1);
    EXPECT_EQ(d.at("failed"), nlohmann::json::array());
    EXPECT_EQ(sw::test::SlotBytes(a.img, 0, 1).substr(0, 3), "new");
    // Reads as many characters as the expected word has: 5 for "later", which must survive with
    // backup, and 3 for "new" without it.
    EXPECT_EQ(sw::test::SlotBytes(a.img, 2, 1).substr(0, backup ? 5 : 3), backup ? "later" : "new");
    if (backup) {
      // Restore is given the directory backup file. One replaced entry is enough to return the
      // data file to its original bytes, since the later record was not touched.
      const ProgramRun restore = RunProgram({"restore", "--json", folder / "gta3.dirbak"});
      EXPECT_EQ(Document(restore).at("replaced"), 1);
      EXPECT_TRUE(ReadBytes(a.img) == original);
    }
  }
}

TEST(CliImportTest, WithoutBackupOnlyTheDataFileChangesAndNoFolderIsNamed) {
  JobScene s;
  const std::string a = s.Input("a.txd", "new");
  const ProgramRun run = RunProgram({"import", "--no-backup", s.archive.img, s.in});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.OutLines(), (Strings{"1 Texturen ersetzt!"}));
  EXPECT_EQ(s.Data(), s.OriginalWith(1, a));
  // Neither the folder nor the directory backup may appear, even though a.txd was in fact
  // replaced.
  EXPECT_FALSE(fs::exists(s.backupFolder));
  EXPECT_FALSE(fs::exists(s.dirBackup));
}

// Files that miss in each way beside one that fits; the arguments that import them.
Strings PrepareMisses(const JobScene& s) {
  s.Input("missing.txd", "x");
  s.Input("A.TXD", "x");  // the directory has a.txd
  // One byte more than the single sector of its slot, the smallest size that does not fit.
  s.Input("big.txd", Pattern(2049, 3));
  s.Input("a.txd", "new");
  Strings args = {"import", s.archive.img};
  // The files are named one by one so that the order is fixed; the failures are expected in just
  // this order, with the one that fits last.
  for (const char* name : {"missing.txd", "A.TXD", "big.txd", "a.txd"}) {
    args.push_back(s.in + Sep() + name);
  }
  return args;
}

TEST(CliImportTest, FailuresExitWithOneAndTheTextAndTheDocumentGiveEachReason) {
  JobScene s;
  Strings check = PrepareMisses(s);
  // The arguments begin with the command word, so replacing the first turns the import into a
  // check of the same files. It runs before the import, while the archive is unchanged.
  check.front() = "check";
  const Strings verdicts = RunProgram(check).OutLines();
  const ProgramRun run = RunProgram(PrepareMisses(s));
  EXPECT_EQ(run.status, 1);
  // A.TXD has no entry of its own (a.txd differs in case): a plain failure. Each failure's
  // reason follows the failure message, as check gave it before.
  const Strings lines = run.OutLines();
  // The failure message, its heading, three reasons, the count and the backup line.
  ASSERT_EQ(lines.size(), 7U);
  EXPECT_EQ(lines[0], "Es sind 3 Fehler aufgetreten! Dateien: missing.txd, A.TXD, big.txd, ");
  EXPECT_EQ(lines[1], "Die Fehler im Einzelnen:");
  // One verdict for each of the four files and a closing line.
  ASSERT_EQ(verdicts.size(), 5U);
  // A line such as "big.txd: reason" is cut at the colon. Skipping the name and the two characters
  // after it leaves the reason, which check must have given in brackets.
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string name = lines[2 + i].substr(0, lines[2 + i].find(':'));
    EXPECT_EQ(verdicts[i],
              name + ": wird nicht ersetzt (" + lines[2 + i].substr(name.size() + 2) + ")");
  }
  EXPECT_EQ(lines[5], "1 Texturen ersetzt!");
  EXPECT_EQ(lines[6], BackupLine(s));
  EXPECT_EQ(s.Data(), s.OriginalWith(1, "new"));

  // A second scene, because the first archive has already been imported into and the document
  // should describe a run from the same starting point.
  JobScene t;
  Strings args = PrepareMisses(t);
  // The option goes right behind the command word and in front of the archive.
  args.insert(args.begin() + 1, "--json");
  const ProgramRun json = RunProgram(args);
  EXPECT_EQ(json.status, 1);
  const nlohmann::json d = Document(json);
  EXPECT_EQ(d.at("command"), "import");
  EXPECT_EQ(d.at("replaced"), 1);
  EXPECT_EQ(d.at("failedCount"), 3);
  EXPECT_EQ(d.at("backupFolder"), t.backupFolder);
  EXPECT_TRUE(d.at("error").is_null());
  ASSERT_EQ(FailedNames(d), (Strings{"missing.txd", "A.TXD", "big.txd"}));
  const auto& failed = d.at("failed");
  EXPECT_EQ(failed[0].at("kind"), "noEntry");
  // The document tells this apart from a name with no entry at all, and the reason quotes the
  // entry that differs in case.
  EXPECT_EQ(failed[1].at("kind"), "caseOnly");
  EXPECT_NE(failed[1].at("reason").get<std::string>().find("\"a.txd\""), std::string::npos);
  EXPECT_EQ(failed[2].at("kind"), "tooLarge");
  // 2049 bytes against a slot of 2048 make the one byte named here.
  EXPECT_NE(failed[2].at("reason").get<std::string>().find("um 1 Byte größer"), std::string::npos);
  EXPECT_EQ(failed[2].at("file"), t.in + Sep() + "big.txd");
  // Compares the document of the second run with the text of the first: both forms must carry the
  // same reasons word for word.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[2 + i], failed[i].at("name").get<std::string>() + ": " +
                                failed[i].at("reason").get<std::string>());
  }
  EXPECT_EQ(t.Data(), s.Data());
}

// "/" separates as "\" does on Windows: a file, a folder and a backup folder written with it are
// paths there too, never entry names.
TEST(CliImportTest, PathsWrittenWithSlashesArePathsOnEverySystem) {
  JobScene s;
  const std::string a = s.Input("a.txd", "new a");
  const std::string other = s.MakeFolder("other");
  WriteBytes(fs::path(other) / "c.txd", "new c");
  // The second argument makes the scene's folder the working directory, so the relative paths
  // resolve there.
  const ProgramRun check = RunProgram({"check", "gta3.img", "in/a.txd"}, s.folder.Path());
  EXPECT_EQ(check.OutLines().front(), "a.txd: wird ersetzt") << check.out;

  const ProgramRun run =
      RunProgram({"import", "--json", "gta3.img", "in/a.txd", "other/"}, s.folder.Path());
  EXPECT_EQ(run.status, 0) << run.out;
  const nlohmann::json d = Document(run);
  EXPECT_EQ(d.at("replaced"), 2);
  EXPECT_EQ(d.at("failed"), nlohmann::json::array());
  std::string expected = s.OriginalWith(1, a);
  // c.txd begins at byte 4 * 2048 = 8192. Five bytes are overwritten in the expected data because
  // "new c" is five long.
  expected.replace(std::size_t{4} * 2048, 5, "new c");
  EXPECT_TRUE(s.Data() == expected);

  // Restore also takes the backup folder itself, here written with a slash at the end, in place of
  // the directory backup file.
  const ProgramRun restore = RunProgram({"restore", "gta3_img/"}, s.folder.Path());
  EXPECT_EQ(restore.status, 0) << restore.out << restore.err;
  EXPECT_TRUE(s.Data() == s.original);
}

// Uses names without an entry so that the failure message reveals which files the folder stood
// for, and in which order.
TEST(CliImportTest, AFolderStandsForItsFilesAsTheFileListShowsThem) {
  JobScene s;
  for (const char* name : {"Zeta.txd", "alpha.txd", ".hidden.txd", "Beta.txd"}) {
    s.Input(name, "x");  // none is in the archive, so every one is named as failed
  }
  // A leading dot alone does not hide a file on Windows, so the file is marked as well.
  sw::test::MarkHidden(fs::path(s.in) / ".hidden.txd");
  fs::create_directory(fs::path(s.in) / "sub");
  WriteBytes(fs::path(s.in) / "sub" / "a.txd", "not taken");
  const ProgramRun run = RunProgram({"import", s.archive.img, s.in});
  EXPECT_EQ(run.status, 1);
  // The order ignores case: alpha, Beta, Zeta, where a plain byte order would put alpha last. The
  // hidden file and the one in the subfolder are missing from the count of 3.
  EXPECT_EQ(run.OutLines().front(),
            "Es sind 3 Fehler aufgetreten! Dateien: alpha.txd, Beta.txd, Zeta.txd, ");
  EXPECT_EQ(s.Data(), s.original);
}

TEST(CliImportTest, WithRecursiveAFolderStandsForTheFilesOfTheFoldersBelowItToo) {
  // A mod's folder as it comes, with the archive's own folder inside it; a name given twice is
  // taken from the file found last, and check says which file under which folder it takes.
  JobScene s;
  // This copy loses to the one two folders further down, which is found later.
  s.Input("a.txd", "top");
  // A folder that merely has the name of an archive; it must be walked like any other folder.
  const fs::path inner = fs::path(s.in) / "gta3.img";
  fs::create_directories(inner / "deeper");
  WriteBytes(inner / "b.dff", "inner");
  WriteBytes(inner / "deeper" / "a.txd", "deepest");
  fs::create_directory(fs::path(s.in) / ".hidden");
  WriteBytes(fs::path(s.in) / ".hidden" / "c.txd", "not taken");
  sw::test::MarkHidden(fs::path(s.in) / ".hidden");

  const ProgramRun check = RunProgram({"check", "--recursive", s.archive.img, s.in});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  // The top folder gets no heading because its one visible file was superseded. The total is 2, so
  // the superseded file and the hidden one are not counted.
  EXPECT_EQ(
      check.OutLines(),
      (Strings{"Aus dem Ordner \"" + inner.string() + "\":", "b.dff: wird ersetzt",
               "Aus dem Ordner \"" + (inner / "deeper").string() + "\":", "a.txd: wird ersetzt",
               "2 von 2 Dateien würden ersetzt, nichts wurde geschrieben"}));
  const ProgramRun run = RunProgram({"import", "--recursive", s.archive.img, s.in});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(s.Slot(1, 2).substr(0, 7), "deepest");
  EXPECT_EQ(s.Slot(3, 1).substr(0, 5), "inner");
  // c.txd has an entry that the file in the hidden folder would have fitted, so the unchanged slot
  // shows that the folder was passed over.
  EXPECT_EQ(s.Slot(4, 1), s.OriginalSlot(4, 1));
}

// The backup line is printed even though nothing was replaced, yet no directory backup file is
// written.
TEST(CliImportTest, AnEmptyFolderIsARunOfNoFiles) {
  JobScene s;
  const ProgramRun run = RunProgram({"import", s.archive.img, s.in});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.OutLines(), (Strings{"0 Texturen ersetzt!", BackupLine(s)}));
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_FALSE(fs::exists(s.dirBackup));
}

TEST(CliImportTest, OfTwoFilesOfOneNameTheLastGivenIsImportedOnceAndTheOtherNamed) {
  JobScene s;
  const std::string other = s.MakeFolder("other");
  const std::string first = s.Input("a.txd", "first");
  WriteBytes(fs::path(other) / "a.txd", "second");
  s.Input("c.txd", "c");

  // The folder brings a.txd and c.txd, then the single file brings a.txd again. The later a.txd
  // wins and c.txd is still imported.
  const ProgramRun run =
      RunProgram({"import", "--json", s.archive.img, s.in, other + Sep() + "a.txd"});
  EXPECT_EQ(run.status, 0);
  const nlohmann::json d = Document(run);
  // Counts a.txd once and c.txd once. The file passed over is listed as ignored and not as failed,
  // so the status stays 0.
  EXPECT_EQ(d.at("replaced"), 2);
  ASSERT_EQ(d.at("ignored").size(), 1U);
  EXPECT_EQ(d.at("ignored")[0].at("file"), s.in + Sep() + "a.txd");
  EXPECT_EQ(d.at("ignored")[0].at("usedFile"), other + Sep() + "a.txd");
  std::string expected = s.OriginalWith(1, "second");
  expected.replace(std::size_t{4} * 2048, 1, "c");
  EXPECT_EQ(s.Data(), expected);
  // Imported once: the backup copy holds the slot's original bytes, not "first".
  EXPECT_EQ(ReadBytes(s.backupFolder + Sep() + "a.txd"), s.OriginalSlot(1, 2));

  // The other way round: a single file first and the folder after it, so the folder's file wins.
  JobScene t;
  t.Input("a.txd", "first");
  const std::string otherT = t.MakeFolder("other");
  WriteBytes(fs::path(otherT) / "a.txd", "second");
  const ProgramRun text = RunProgram({"import", t.archive.img, t.in + Sep() + "a.txd", otherT});
  EXPECT_EQ(text.status, 0);
  // In text form the ignored file is named on the error stream, which leaves the normal output
  // with its usual two lines.
  EXPECT_NE(text.err.find("\"" + t.in + Sep() + "a.txd\" wird nicht importiert"),
            std::string::npos);
  EXPECT_EQ(text.OutLines(), (Strings{"1 Texturen ersetzt!", BackupLine(t)}));
}

TEST(CliImportTest, AFileNamedInTheBackupFolderIsRefusedAsTheCopyItIs) {
  JobScene s;
  s.Input("a.txd", "new");
  // This first import makes the backup folder that the second run then takes a file from.
  ASSERT_EQ(RunProgram({"import", s.archive.img, s.in}).status, 0);
  // Both are read between the two runs, so the checks at the end show what the second run did and
  // not what the first one did.
  const std::string copy = ReadBytes(s.backupFolder + Sep() + "a.txd");
  const std::string data = s.Data();

  // The backup copy is given last, so it is the a.txd that counts. It is then refused, and the
  // file from the input folder does not step in for it.
  const ProgramRun run = RunProgram({"import", "--json", s.archive.img, s.in + Sep() + "a.txd",
                                     s.backupFolder + Sep() + "a.txd"});
  EXPECT_EQ(run.status, 1);
  const nlohmann::json d = Document(run);
  ASSERT_EQ(FailedNames(d), (Strings{"a.txd"}));
  EXPECT_EQ(d.at("failed")[0].at("file"), s.backupFolder + Sep() + "a.txd");
  EXPECT_NE(d.at("failed")[0].at("reason").get<std::string>().find("selbst eine Backup-Kopie"),
            std::string::npos)
      << d.at("failed")[0];
  EXPECT_EQ(ReadBytes(s.backupFolder + Sep() + "a.txd"), copy);
  EXPECT_EQ(s.Data(), data);
}

TEST(CliImportTest, AnErrorThatEndsTheRunExitsWithTwoAfterTheAbortMessage) {
  JobScene s;
  // Without its directory the archive cannot be read, which ends the whole run instead of failing
  // single files.
  fs::remove(s.archive.dir);
  s.Input("a.txd", "new");
  const ProgramRun run = RunProgram({"import", s.archive.img, s.in});
  EXPECT_EQ(run.status, 2);
  // The run ended before it made the backup folder: no line names it as holding backups.
  const Strings lines = run.OutLines();
  ASSERT_EQ(lines.size(), 2U);
  // The count still comes first, with 0, and the abort message follows it.
  EXPECT_EQ(lines[0], "0 Texturen ersetzt!");
  EXPECT_EQ(lines[1].rfind("Der Vorgang wurde abgebrochen: ", 0), 0U) << lines[1];
  EXPECT_NE(lines[1].find(s.archive.dir), std::string::npos);
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_FALSE(fs::exists(s.backupFolder));

  const ProgramRun json = RunProgram({"import", "--json", s.archive.img, s.in});
  EXPECT_EQ(json.status, 2);
  EXPECT_NE(Document(json).at("error").get<std::string>().find(s.archive.dir), std::string::npos);
  // Null where a run that got further names the folder, in step with the text form, which leaves
  // the backup line out.
  EXPECT_TRUE(Document(json).at("backupFolder").is_null());
}

TEST(CliImportTest, TheFailureMessageKeepsTheWindowsCapWhileTheDocumentListsEveryName) {
  JobScene s;
  // Chosen to lie just above the number of names the message shows, so that a small rest of two
  // remains.
  constexpr int Files = 1003;
  for (int i = 0; i < Files; ++i) {
    // Counting from 1000 gives the numbers four digits throughout, so the order by name is the
    // order of the loop.
    s.Input("none" + std::to_string(1000 + i) + ".txd", "x");
  }
  const ProgramRun text = RunProgram({"import", "--no-backup", s.archive.img, s.in});
  EXPECT_EQ(text.status, 1);
  const std::string failure = text.OutLines().front();
  EXPECT_EQ(failure.rfind("Es sind 1003 Fehler aufgetreten! Dateien: none1000.txd, ", 0), 0U);
  // none2000.txd is name number 1001 and the last one shown; none2001.txd and none2002.txd make up
  // the two others mentioned at the end.
  EXPECT_NE(failure.find("none2000.txd, "), std::string::npos);
  EXPECT_EQ(failure.find("none2001.txd"), std::string::npos);
  // A failure prints the last 40 characters and not the whole long message.
  EXPECT_TRUE(failure.ends_with("... und 2 weitere")) << failure.substr(failure.size() - 40);

  const ProgramRun json = RunProgram({"import", "--no-backup", "--json", s.archive.img, s.in});
  const Strings names = FailedNames(Document(json));
  // The cap belongs to the message; the document must hold 1003 names up to the very last.
  ASSERT_EQ(names.size(), static_cast<std::size_t>(Files));
  EXPECT_EQ(names.back(), "none2002.txd");
}

TEST(CliImportTest, ANameThatIsNotUtf8IsEscapedInTheDocumentWithItsBytesBeside) {
  JobScene s;
  // The byte e4 followed by a dot is not valid UTF-8, so the name cannot go into a JSON string as
  // it is.
  s.Input("\xe4.txd", "x");
  const ProgramRun run = RunProgram({"import", "--json", s.archive.img, s.in});
  EXPECT_EQ(run.status, 1);
  const nlohmann::json d = Document(run);
  ASSERT_EQ(d.at("failed").size(), 1U);
#ifdef _WIN32
  // There the name is in the ANSI code page and comes out converted from it.
  if (::GetACP() != 1252) {
    GTEST_SKIP() << "the expected form is that of code page 1252";
  }
  EXPECT_EQ(d.at("failed")[0].at("name"), "\xc3\xa4.txd");
  EXPECT_FALSE(d.at("failed")[0].contains("nameBytes"));
#else
  // The expected name has a backslash, an x and two hex digits in place of the byte. nameBytes
  // gives the full name in hex, e4 and then 2e 74 78 64 for ".txd", so the exact name can be
  // recovered.
  EXPECT_EQ(d.at("failed")[0].at("name"), "\\xe4.txd");
  EXPECT_EQ(d.at("failed")[0].at("nameBytes"), "e42e747864");
#endif
}

// The same inputs through the program and through the job leave the same bytes: the data
// file, the backup copies and the directory backup file.
TEST(CliImportTest, TheProgramLeavesTheBytesTheJobLeaves) {
  for (const bool backup : {true, false}) {
    // Two scenes with the same content, one for the program and one for the job, so neither run
    // sees the other's changes.
    JobScene cli;
    JobScene job;
    // Mixes the outcomes: c.txd and long.txd are shorter than their slots, a.txd fills its two
    // sectors exactly, big.txd is too large for one sector, and none.txd has no entry.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"c.txd", Pattern(100, 4)},
        {"a.txd", Pattern(4096, 5)},
        {"big.txd", Pattern(4000, 6)},
        {"none.txd", "x"},
        {"long.txd", Pattern(70000, 7)}};
    Strings names;
    for (const auto& [name, bytes] : files) {
      cli.Input(name, bytes);
      job.Input(name, bytes);
      names.push_back(name);
    }
    Strings args = {"import", cli.archive.img};
    if (!backup) {
      args.push_back("--no-backup");
    }
    for (const std::string& name : names) {
      args.push_back(cli.in + Sep() + name);
    }
    const ProgramRun run = RunProgram(args);
    // The job gets the folder and bare names where the program got full paths; the order is the
    // same for both.
    jobs::RunImport({job.archive.img, backup, job.in, names}, job.record, job.progress);

    EXPECT_EQ(run.status, 1);
    // The windows' summary, its messages one a line.
    Strings summary;
    for (const std::string& message : jobs::SummaryMessages(job.record, std::nullopt)) {
      // Splits a message at its line breaks. When none is left, min turns the failed search into
      // the message's end. "a\nb" gives 0 to 1 and 2 to 3, then start is 4 and the loop ends; an
      // empty message gives one empty line.
      for (std::size_t start = 0; start <= message.size();) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        summary.push_back(message.substr(start, end - start));
        start = end + 1;
      }
    }
    const Strings lines = run.OutLines();
    // The program may print more than the summary, so the beginning of its output is compared. The
    // size check comes first because the range below would otherwise run past the end.
    ASSERT_GE(lines.size(), summary.size());
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(summary.size())),
              summary);
    EXPECT_EQ(cli.Data(), job.Data());
    // Two runs that wrote nothing would also agree, so this makes sure that the data file did
    // change.
    EXPECT_NE(cli.Data(), cli.original);
    // Compares what lies in the two folders as a whole, which brings in the backup copies and the
    // directory backup file.
    EXPECT_EQ(Tree(cli.folder.Path()), Tree(job.folder.Path()));
  }
}

}  // namespace
}  // namespace sw::cli::test
