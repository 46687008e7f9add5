// sektorwerk-cli restore: a set named by its .dirbak or its folder, into its archive.
#include <gtest/gtest.h>

#include <string>

#include "jobs/SetRecord.h"
#include "tests/cli/CliScene.h"

namespace sw::cli::test {
namespace {

using sw::test::Pattern;
using sw::test::ReadBytes;

// Imports a.txd and c.txd into the scene with backup on, by the program itself.
void Import(const JobScene& s) {
  s.Input("a.txd", Pattern(3000, 1));
  // Each file fits the slot it is meant for: 3000 bytes go into a.txd's two sectors (4096 bytes)
  // from sector 1, 10 bytes into c.txd's single sector 4.
  s.Input("c.txd", Pattern(10, 2));
  const ProgramRun run = RunProgram({"import", s.archive.img, s.in});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // Were the archive unchanged here, a later comparison with the original would pass without any
  // restore.
  EXPECT_NE(s.Data(), s.original);
}

TEST(CliRestoreTest, TheSetNamedByItsDirectoryBackupGoesBackIntoTheArchiveBesideIt) {
  JobScene s;
  Import(s);
  const ProgramRun run = RunProgram({"restore", s.dirBackup});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.OutLines(), (Strings{"2 Texturen ersetzt!"}));
  EXPECT_EQ(s.Data(), s.original);
  // Once every copy has gone back the set is used up, so its directory backup and its folder both
  // disappear.
  EXPECT_FALSE(fs::exists(s.dirBackup));
  EXPECT_FALSE(fs::exists(s.backupFolder));
}

TEST(CliRestoreTest, TheBackupFolderAloneRestoresASetWhoseDirectoryBackupIsGone) {
  // The folder is named once bare and once with a separator at its end, which leaves a path with
  // an empty last part. Each round needs a scene of its own, as a restore that succeeds removes
  // the set.
  for (const std::string& ending : {std::string(), Sep()}) {
    JobScene s;
    Import(s);
    fs::remove(s.dirBackup);
    const ProgramRun run = RunProgram({"restore", "--json", s.backupFolder + ending});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const nlohmann::json d = Document(run);
    EXPECT_EQ(d.at("command"), "restore");
    EXPECT_EQ(d.at("replaced"), 2);
    EXPECT_EQ(d.at("archive"), s.archive.img);
    // The document gives the folder without the separator, whichever form was passed.
    EXPECT_EQ(d.at("backupFolder"), s.backupFolder);
    EXPECT_TRUE(d.at("failed").empty());
    EXPECT_EQ(s.Data(), s.original);
    EXPECT_FALSE(fs::exists(s.backupFolder));
  }
}

TEST(CliRestoreTest, IntoAnotherArchiveNothingGoesBackUnlessAskedAndWhatHasNoEntryStays) {
  JobScene s;
  Import(s);
  // c.txd where it is in gta3, with other bytes: a copy goes back only into the record it was
  // taken from, and only where that holds what the import wrote, unless the user asks.
  const auto other = sw::test::WriteArchive(s.folder.Path(), "other", {{"c.txd", 4, 1, "O"}});
  const std::string otherBytes = ReadBytes(other.img);
  // Read now, because the copy leaves the backup folder as soon as it has been restored.
  const std::string copyOfC = ReadBytes(s.backupFolder + Sep() + "c.txd");
  const ProgramRun refused = RunProgram({"restore", "--json", s.dirBackup, other.img});
  EXPECT_EQ(refused.status, 1);
  const nlohmann::json r = Document(refused);
  EXPECT_EQ(r.at("replaced"), 0);
  EXPECT_EQ(r.at("overwriteChanged"), false);
  // Stops the test unless both failures are there, as the next lines index into the list. The two
  // fail for different reasons: a.txd has no entry in this archive, while c.txd has one whose
  // bytes are not those the import wrote.
  ASSERT_EQ(FailedNames(r), (Strings{"a.txd", "c.txd"}));
  EXPECT_EQ(r.at("failed")[0].at("kind"), "noEntry");
  EXPECT_EQ(r.at("failed")[1].at("rule"), "changedSinceImport");
  EXPECT_EQ(ReadBytes(other.img), otherBytes);
  // The same refusal in text form, where the hint about the option goes to standard error. It must
  // leave the set whole for the run after it.
  const ProgramRun told = RunProgram({"restore", s.dirBackup, other.img});
  EXPECT_EQ(told.status, 1);
  EXPECT_NE(told.err.find("mit --overwrite-changed bekommen auch sie ihr Original zurück"),
            std::string::npos)
      << told.err;
  EXPECT_EQ(ReadBytes(other.img), otherBytes);

  const ProgramRun run =
      RunProgram({"restore", "--json", "--overwrite-changed", s.dirBackup, other.img});
  EXPECT_EQ(run.status, 1);
  const nlohmann::json d = Document(run);
  EXPECT_EQ(d.at("replaced"), 1);
  EXPECT_EQ(d.at("overwriteChanged"), true);
  ASSERT_EQ(FailedNames(d), (Strings{"a.txd"}));
  std::string expected = otherBytes;
  // Sector 4 starts at byte 4 * 2048 = 8192. Only the 2048 bytes from there may differ, and since
  // the whole files are compared, the copy has to be a full sector long.
  expected.replace(std::size_t{4} * 2048, 2048, copyOfC);
  EXPECT_EQ(ReadBytes(other.img), expected);
  // The restored c.txd has left the set; a.txd's copy stays because it could not go back, and the
  // set's record stays with it.
  EXPECT_EQ(Names(s.backupFolder), (Strings{std::string(jobs::SetRecordName), "a.txd"}));

  // Only a.txd is left in the set by now, hence one failure and no replacement even without the
  // option. Its reason must read the same as in the JSON document before.
  const ProgramRun text = RunProgram({"restore", s.backupFolder, other.img});
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.OutLines(),
            (Strings{"Es sind 1 Fehler aufgetreten! Dateien: a.txd, ", "Die Fehler im Einzelnen:",
                     "a.txd: " + d.at("failed")[0].at("reason").get<std::string>(),
                     "0 Texturen ersetzt!"}));
}

TEST(CliRestoreTest, ACopyCutShortIsRefusedWithItsReasonAndStays) {
  JobScene s;
  Import(s);
  // Taken after the import, so a.txd's slot in it holds the imported bytes, not the original ones.
  const std::string data = s.Data();
  sw::test::WriteBytes(s.backupFolder + Sep() + "a.txd", "cut short");
  const ProgramRun run = RunProgram({"restore", "--json", s.dirBackup});
  EXPECT_EQ(run.status, 1);
  const nlohmann::json d = Document(run);
  EXPECT_EQ(d.at("replaced"), 1);
  ASSERT_EQ(FailedNames(d), (Strings{"a.txd"}));
  EXPECT_EQ(d.at("failed")[0].at("kind"), "refused");
  EXPECT_FALSE(d.at("failed")[0].at("reason").get<std::string>().empty());
  EXPECT_EQ(ReadBytes(s.backupFolder + Sep() + "a.txd"), "cut short");
  // Sector 1 and two sectors of length are the bytes 2048 to 6143 of the archive.
  EXPECT_EQ(s.Slot(1, 2), data.substr(2048, 4096));  // a.txd's slot as the import left it
  // One refused copy does not keep the others from going back.
  EXPECT_EQ(s.Slot(4, 1), s.OriginalSlot(4, 1));     // c.txd back
}

}  // namespace
}  // namespace sw::cli::test
