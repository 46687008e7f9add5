// The command line's part in growing an archive: check --grow says what would move and check
// --add what would be added, import --grow and --add do it, check without files reads the result
// as the game does, and restore puts the archive back as it was.

#include <gtest/gtest.h>

#include <string>

#include "jobs/RunRecord.h"
#include "tests/cli/CliScene.h"

namespace sw::cli::test {
namespace {

using sw::test::Pattern;
using sw::test::ReadBytes;

// Follows one archive through check, import, list, check and restore. The steps build on each
// other: list sees what import wrote, and restore needs the backup that import made.
TEST(CliGrowTest, CheckSaysWhatMovesImportMovesItAndRestorePutsTheArchiveBack) {
  JobScene s;                              // its data file ends at sector 46, after long.txd
  // 5000 bytes need three sectors of 2048, since two hold 4096. The slot has one, and another
  // entry begins right behind it, so the file cannot grow in place.
  s.Input("b.dff", Pattern(5000, 1));      // one sector now: to the end, three sectors
  // 83000 bytes round up to 41 sectors. The slot runs from sector 6 to 46, which is 40, and
  // nothing follows it, so one more sector can be added there.
  s.Input("long.txd", Pattern(83000, 2));  // the data file's last: grows where it is
  s.Input("c.txd", Pattern(100, 3));       // fits
  const std::string dir = ReadBytes(s.archive.dir);

  // Without --grow the two files that are too long for their slots count as failures, hence status
  // 1; the same input passes with the option.
  const ProgramRun plain = RunProgram({"check", "--json", s.archive.img, s.in});
  EXPECT_EQ(plain.status, 1);
  const ProgramRun check = RunProgram({"check", "--json", "--grow", s.archive.img, s.in});
  EXPECT_EQ(check.status, 0) << check.out;
  const nlohmann::json files = Document(check).at("files");
  ASSERT_EQ(files.size(), 3U);
  // The files are listed by name: b.dff, c.txd, long.txd.
  EXPECT_EQ(files[0].at("name"), "b.dff");
  EXPECT_EQ(files[0].at("kind"), "moves");
  EXPECT_EQ(files[1].at("name"), "c.txd");
  EXPECT_EQ(files[1].at("replaces"), true);
  EXPECT_EQ(files[2].at("name"), "long.txd");
  EXPECT_EQ(files[2].at("kind"), "grows");
  // Compared inside EXPECT_TRUE so that a failure does not print two whole data files.
  EXPECT_TRUE(ReadBytes(s.archive.img) == s.original) << "the check wrote";

  const ProgramRun import = RunProgram({"import", "--grow", s.archive.img, s.in});
  // The growth of four sectors is three for b.dff plus one for long.txd. c.txd counts among the
  // three replaced but not among the two written to the end.
  EXPECT_EQ(import.status, 0) << import.out;
  // After the replaced message: b.dff at the end and long.txd grown there, four sectors more.
  EXPECT_EQ(import.OutLines(),
            (Strings{"3 Texturen ersetzt!",
                     "2 Eintr\xc3\xa4ge wurden ans Archivende geschrieben; das Archiv ist um 4 "
                     "Sektoren gewachsen",
                     jobs::BackupFolderMessage(s.backupFolder)}));
  const ProgramRun list = RunProgram({"list", "--json", s.archive.img});
  const nlohmann::json records = Document(list).at("records");
  // The five records of the scene and two filler records that the import put in.
  ASSERT_EQ(records.size(), 7U);
  EXPECT_EQ(records[1].at("name"), "swgap000001.swg");  // b.dff's old slot, kept
  // The first filler takes over sector 3, which b.dff gave up, so a.txd is still followed by a
  // record that begins where it ends.
  EXPECT_EQ(records[1].at("start"), 3);
  EXPECT_EQ(records[2].at("name"), "b.dff");
  // long.txd starts at 6 and now has 41 sectors, so the next free one is 6 + 41 = 47.
  EXPECT_EQ(records[2].at("start"), 47);  // after long.txd, grown to 41 sectors
  // The second filler has no sectors. It stands between b.dff, now at the end of the data file,
  // and the records that still begin near its front.
  EXPECT_EQ(records[3].at("name"), "swgap000002.swg");
  EXPECT_EQ(records[3].at("sectors"), 0);
  EXPECT_EQ(records[6].at("sectors"), 41);

  const ProgramRun game = RunProgram({"check", "--json", s.archive.img});
  EXPECT_EQ(game.status, 0) << game.out;
  // An empty list shows that moving b.dff out of sequence left no place the game would trip over.
  EXPECT_EQ(Document(game).at("trips"), nlohmann::json::array());
  EXPECT_EQ(RunProgram({"check", s.archive.img}).OutLines(),
            (Strings{"Das Spiel kann das Archiv ohne Fehler lesen; nichts wurde geschrieben"}));

  const ProgramRun restore = RunProgram({"restore", s.dirBackup});
  EXPECT_EQ(restore.status, 0) << restore.out;
  // Equality covers the length too: the four added sectors must be gone again, and the directory
  // must have lost its two fillers.
  EXPECT_TRUE(ReadBytes(s.archive.img) == s.original);
  EXPECT_TRUE(ReadBytes(s.archive.dir) == dir);
}

TEST(CliGrowTest, CheckSaysWhatWouldBeAddedImportAddsItAndRestoreTakesItAway) {
  JobScene s;
  s.Input("new.dff", Pattern(1500, 1));  // no entry of this name, one sector long
  s.Input("a.txd", Pattern(100, 2));
  const std::string dir = ReadBytes(s.archive.dir);

  // Without --add a name that has no entry is a failure, so the check exits with 1.
  EXPECT_EQ(RunProgram({"check", "--json", s.archive.img, s.in}).status, 1);
  const ProgramRun check = RunProgram({"check", "--add", s.archive.img, s.in});
  EXPECT_EQ(check.status, 0) << check.out;
  // a.txd has the first line. The scene's records are numbered 0 to 4, so the new one is 5; the
  // data file ends at sector 46, and 1500 bytes fit into one sector.
  EXPECT_EQ(check.OutLines().at(1),
            "new.dff: wird angehängt (kommt als neuer Eintrag Nr. 5 ans Archivende: ab Sektor 46, "
            "1 Sektor)");
  const ProgramRun json = RunProgram({"check", "--json", "--add", s.archive.img, s.in});
  EXPECT_EQ(Document(json).at("add"), true);
  EXPECT_EQ(Document(json).at("files")[1].at("kind"), "adds");
  EXPECT_TRUE(ReadBytes(s.archive.img) == s.original) << "the check wrote";
  // Adding is refused without a backup. Status 2 means the run as a whole did not take place, so
  // the import below still starts from the original archive.
  EXPECT_EQ(RunProgram({"import", "--add", "--no-backup", s.archive.img, s.in}).status, 2);

  const ProgramRun import = RunProgram({"import", "--add", s.archive.img, s.in});
  EXPECT_EQ(import.status, 0) << import.out;
  // The new entry is counted here as well: one file replaced and one added make 2, and the next
  // line says how many of them are new.
  EXPECT_EQ(import.OutLines().at(0), "2 Texturen ersetzt!");
  EXPECT_EQ(import.OutLines().at(1), "1 neuer Eintrag ans Archiv angehängt.");
  EXPECT_EQ(import.OutLines().at(2), "Das Archiv ist um 1 Sektor gewachsen");
  const nlohmann::json records =
      Document(RunProgram({"list", "--json", s.archive.img})).at("records");
  ASSERT_EQ(records.size(), 6U);
  EXPECT_EQ(records[5].at("name"), "new.dff");
  EXPECT_EQ(records[5].at("start"), 46);
  EXPECT_EQ(RunProgram({"check", s.archive.img}).status, 0);

  const ProgramRun restore = RunProgram({"restore", s.dirBackup});
  EXPECT_EQ(restore.status, 0) << restore.out;
  // The restore counts separately: a.txd went back into its slot, and the added record was removed
  // instead of being replaced.
  EXPECT_EQ(restore.OutLines(), (Strings{"1 Texturen ersetzt!", "1 neuer Eintrag entfernt."}));
  EXPECT_TRUE(ReadBytes(s.archive.img) == s.original);
  EXPECT_TRUE(ReadBytes(s.archive.dir) == dir);
}

TEST(CliGrowTest, CheckGrowSaysWhereANameWhoseFirstRecordIsEmptyGoes) {
  // c.txd's first record has no room; its file goes to the end in that record.
  JobScene s;
  std::vector<sw::test::FixtureEntry> entries = jobs::test::SceneEntries();
  // The new record goes in front of the others, so the first c.txd has no sectors while the one
  // with room comes later. Only the directory is rewritten; the data file stays as it is.
  entries.insert(entries.begin(), {"c.txd", 0, 0, ""});
  sw::test::WriteBytes(s.archive.dir, sw::test::DirectoryBytes(entries));
  s.Input("c.txd", Pattern(100, 1));
  const ProgramRun check = RunProgram({"check", "--json", "--grow", s.archive.img, s.in});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(Document(check).at("files")[0].at("kind"), "moves");
  // The room in the later record does not help: without --grow the empty first record is the
  // reason reported.
  const ProgramRun plain = RunProgram({"check", "--json", s.archive.img, s.in});
  EXPECT_EQ(Document(plain).at("files")[0].at("kind"), "firstRecordEmpty");
}

// The three records are laid out to give two breaks in sequence and one double name, which the
// text and the document must report in the same order.
TEST(CliGrowTest, CheckWithoutFilesNamesWhatTheGameTripsOverAndExitsWithOne) {
  sw::test::TempFolder folder;
  // a.txd covers sectors 0 and 1, so b.dff should begin at 2 but begins at 5. b.dff ends at 6, but
  // A.TXD begins at 2. A.TXD also repeats the first name, since case does not count here.
  const auto a = sw::test::WriteArchive(
      folder.Path(), "gta3", {{"a.txd", 0, 2, ""}, {"b.dff", 5, 1, ""}, {"A.TXD", 2, 3, ""}});
  const ProgramRun text = RunProgram({"check", a.img});
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.OutLines(),
            (Strings{"Nr. 1 \"b.dff\": folgt im Verzeichnis auf Nr. 0 \"a.txd\", beginnt aber bei "
                     "Sektor 5 statt bei 2; das Spiel liest beide in einem Zug und bek\xc3\xa4me "
                     "falsche Bytes",
                     "Nr. 2 \"A.TXD\": folgt im Verzeichnis auf Nr. 1 \"b.dff\", beginnt aber bei "
                     "Sektor 2 statt bei 6; das Spiel liest beide in einem Zug und bek\xc3\xa4me "
                     "falsche Bytes",
                     "Nr. 2 \"A.TXD\": der Name steht schon in Nr. 0 \"a.txd\"; das Spiel liest "
                     "nur den ersten",
                     "3 Stellen, \xc3\xbc"
                     "ber die das Spiel beim Lesen stolpert; nichts wurde "
                     "geschrieben"}));
  const ProgramRun json = RunProgram({"check", "--json", a.img});
  EXPECT_EQ(json.status, 1);
  const nlohmann::json trips = Document(json).at("trips");
  ASSERT_EQ(trips.size(), 3U);
  EXPECT_EQ(trips[2].at("kind"), "nameTwice");
  // Index is the later record, the one not read, and other is the earlier one that hides it. Both
  // count from 0, as the numbers in the text do.
  EXPECT_EQ(trips[2].at("index"), 2);
  EXPECT_EQ(trips[2].at("other"), 0);
  EXPECT_EQ(trips[2].at("otherName"), "a.txd");
}

}  // namespace
}  // namespace sw::cli::test
