// The restore window driven through its controls: a set written back, and what fails.
#include <gtest/gtest.h>

#include <system_error>

#include "jobs/SetRecord.h"
#include "platform/FileStream.h"
#include "platform/gui/FileListBox.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Screen.h"
#include "tests/ui/WindowScene.h"

namespace sw::ui {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace): the scene's helpers
using sw::test::Contains;
using sw::test::FileDialogs;
using sw::test::FirstOf;
using sw::test::Messages;
using Texts = std::vector<std::string>;
// The set's record is a file in the backup folder beside the copies, so it turns up in the folder
// listings below.
const std::string Record(jobs::SetRecordName);

// The controls that are disabled while a restore runs and enabled again after it, however it ends.
std::vector<const platform::TControl*> RunControls(const TForm2& form) {
  return {&form.Button1, &form.Button2, &form.Button3, &form.Button4, &form.Edit1, &form.Edit2};
}

void ExpectRunControlsEnabled(const TForm2& form, bool enabled) {
  for (const platform::TControl* control : RunControls(form)) {
    EXPECT_EQ(control->Enabled(), enabled) << control->Name();
  }
}

// A scene whose archive has been imported into with backup on, through the main window:
// car.txd and tree.dff have backup copies, and their slots hold the new bytes.
class RestoreWindowTest : public ::testing::Test {
 protected:
  // Leaves the restore window shown with empty fields and the message list cleared, so that a test
  // sees just the messages of its own restore.
  RestoreWindowTest() {
    form1.SetRestoreWindow(&form2);
    form1.Show();
    OpenFolder(form1, scene.mods);
    form1.Edit3.SetText(scene.archive.img);
    Select(form1.FileListBox1, {"car.txd", "tree.dff"});
    Press(form1.Button2);
    // A constructor cannot use ASSERT, so a failed import is recorded with ADD_FAILURE. An archive
    // still equal to the original counts as failed too, since a restore would then have nothing to
    // prove.
    if (!WaitForRun(form1) || scene.Data() == scene.original) {
      ADD_FAILURE() << "the import before the restore did not run";
    }
    Messages().Clear();
    form1.Backup1.Click();
  }

  // Fills both fields through their dialogs.
  void Choose(const std::string& dirBackup, const std::string& archive) {
    // The answer has to be queued before the press, because the press is what opens the dialog.
    FileDialogs().Answer(dirBackup);
    Press(form2.Button1);
    FileDialogs().Answer(archive);
    Press(form2.Button3);
  }

  // Declared before the windows, so the scene is destroyed after them.
  WindowScene scene;
  TestForm1 form1;
  TestForm2 form2;
};

TEST_F(RestoreWindowTest, RoundTripThroughBothWindowsEndsWithTheOriginalArchive) {
  ASSERT_TRUE(form2.Visible());
  Choose(scene.dirBackup, scene.archive.img);
  EXPECT_EQ(FileDialogs().Filters(),
            (Texts{"IMG BackupFile (*.dirbak)|*.dirbak", "GTA3 IMG File (*.img)|*.img"}));
  EXPECT_EQ(form2.Edit1.Text(), scene.dirBackup);
  EXPECT_EQ(form2.Edit2.Text(), scene.archive.img);
  EXPECT_EQ(form2.FileListBox1.Folder(), fs::path(scene.backupFolder));
  // The list box places the record between the two copies, whereas AllNames puts it first in later
  // tests; the expected orders differ accordingly.
  EXPECT_EQ(form2.FileListBox1.Names(), (Names{"car.txd", Record, "tree.dff"}));
  ASSERT_TRUE(form2.Button2.Enabled());

  Press(form2.Button2);
  // Has to be checked before WaitForRun, after which the controls are enabled again.
  ExpectRunControlsEnabled(form2, false);
  ASSERT_TRUE(WaitForRun(form2));

  // The summary counts the two copies written back; the record is no entry of the archive and does
  // not count.
  EXPECT_EQ(Messages().Texts(), Texts{"2 Texturen ersetzt!"});
  EXPECT_EQ(scene.Data(), scene.original);
  // A complete restore uses up the set: the folder goes with its record, and so does the directory
  // backup file.
  EXPECT_FALSE(fs::exists(scene.backupFolder));
  EXPECT_FALSE(fs::exists(scene.dirBackup));
  ExpectRunControlsEnabled(form2, true);
  EXPECT_TRUE(form2.Edit1.Text().empty());
  EXPECT_TRUE(form2.Edit2.Text().empty());
  // After the run the bar keeps the number of files as its maximum and just its position goes back
  // to 0.
  EXPECT_EQ(form2.ProgressBar1.Max(), 2);
  EXPECT_EQ(form2.ProgressBar1.Position(), 0);

  // Both fields are empty now, but the button stays enabled and names the empty path.
  Press(form2.Button2);
  ASSERT_EQ(Messages().Texts().size(), 2);
  EXPECT_EQ(Messages().Texts()[1], "Datei \"\" konnte nicht gefunden werden!");
}

TEST_F(RestoreWindowTest, ChoosingTheSetReadsItsFolderAnewEvenWhenItIsShownAlready) {
  Choose(scene.dirBackup, scene.archive.img);
  ASSERT_EQ(form2.FileListBox1.Names(), (Names{"car.txd", Record, "tree.dff"}));
  // Written after the list was filled, so it can show up only if choosing the same set again reads
  // the folder afresh.
  sw::test::WriteBytes(fs::path(scene.backupFolder) / "added.txd", "x");
  FileDialogs().Answer(scene.dirBackup);
  Press(form2.Button1);
  EXPECT_EQ(form2.FileListBox1.Names(), (Names{"added.txd", "car.txd", Record, "tree.dff"}));

  // A set whose folder is gone: the field takes the path, the list shows nothing.
  const std::string lone = scene.folder / "lone.dirbak";
  // An empty file is enough, because choosing a set does not judge its content.
  sw::test::WriteBytes(lone, "");
  FileDialogs().Answer(lone);
  Press(form2.Button1);
  EXPECT_EQ(form2.Edit1.Text(), lone);
  EXPECT_TRUE(form2.FileListBox1.Names().empty());
}

// The fixture has already shown the window once, so the first click below asks for a window that
// is visible.
TEST_F(RestoreWindowTest, ShowingTheWindowClearsBothFieldsAndDisablesTheStartButton) {
  form2.Edit1.SetText("a");
  form2.Edit2.SetText("b");
  ASSERT_TRUE(form2.Button2.Enabled());

  // Asked for again while shown: brought to the front as it is.
  form1.Backup1.Click();
  EXPECT_EQ(form2.Edit1.Text(), "a");
  EXPECT_TRUE(form2.Button2.Enabled());

  // Its close box hides it; shown again, it starts empty.
  form2.Close();
  EXPECT_FALSE(form2.Visible());
  form1.Backup1.Click();
  EXPECT_TRUE(form2.Visible());
  EXPECT_TRUE(form2.Edit1.Text().empty());
  EXPECT_TRUE(form2.Edit2.Text().empty());
  EXPECT_FALSE(form2.Button2.Enabled());

  // The cancel button hides the window just as the close box does.
  Press(form2.Button4);
  EXPECT_FALSE(form2.Visible());
}

TEST_F(RestoreWindowTest, StartButtonIsEnabledOnlyOnceBothFieldsHoldTextAndNeverDisabledByThem) {
  struct Step {
    const char* edit1;
    const char* edit2;
    bool enabled;
  };
  // The steps build on one another. Going from "x|" to "|y" empties the first field before the
  // second is filled, so the two are not filled together and the button stays disabled. "x|y"
  // enables it, and the last two steps show that emptying the fields again leaves it enabled.
  for (const Step& step : {Step{"x", "", false}, Step{"", "y", false}, Step{"x", "y", true},
                           Step{"", "y", true}, Step{"", "", true}}) {
    form2.Edit1.SetText(step.edit1);
    form2.Edit2.SetText(step.edit2);
    EXPECT_EQ(form2.Button2.Enabled(), step.enabled) << step.edit1 << "|" << step.edit2;
  }
}

// The first path that names nothing, a folder, or (for the archive) a file that is no data file:
// the window says which, and starts nothing.
TEST_F(RestoreWindowTest, StartWithAWrongPathSaysWhatTheFirstWrongOneIsAndStartsNothing) {
  const std::string missing = scene.folder / "fehlt.dirbak";
  const std::string txd = (scene.mods / "car.txd").string();
  const auto notFound = [](const std::string& path) {
    return "Datei \"" + path + "\" konnte nicht gefunden werden!";
  };
  struct Case {
    std::string edit1;
    std::string edit2;
    std::string message;
  };
  // The set's path is judged before the archive's: with a missing set and an empty archive field,
  // the message names the set. When one of the archive's own two files is typed as the set, the
  // message also proposes that archive's .dirbak file; for car.txd there is none to propose.
  for (const Case& c :
       {Case{"", scene.archive.img, notFound("")},
        Case{missing, scene.archive.img, notFound(missing)}, Case{missing, "", notFound(missing)},
        Case{scene.dirBackup, "", notFound("")},
        Case{scene.dirBackup, scene.backupFolder,
             "\"" + scene.backupFolder +
                 "\" ist ein Ordner, erwartet wird die .img-Datei eines Archivs"},
        Case{scene.backupFolder, scene.archive.img,
             "\"" + scene.backupFolder +
                 "\" ist ein Ordner, erwartet wird die .dirbak-Datei eines Backup-Satzes"},
        Case{scene.dirBackup, txd,
             "Datei \"" + txd +
                 "\" ist keine IMG-Datei (ihr Name endet nicht auf .img); bitte die IMG-Datei "
                 "des Archivs angeben"},
        // The archive's files typed into the set's field, and other files of the user's: no set.
        Case{scene.archive.img, scene.archive.img,
             "Datei \"" + scene.archive.img +
                 "\" ist keine Backup-Datei eines Backup-Satzes (ihr Name endet nicht auf "
                 ".dirbak); gemeint ist vielleicht \"" +
                 scene.dirBackup + "\""},
        Case{scene.archive.dir, scene.archive.img,
             "Datei \"" + scene.archive.dir +
                 "\" ist keine Backup-Datei eines Backup-Satzes (ihr Name endet nicht auf "
                 ".dirbak); gemeint ist vielleicht \"" +
                 scene.dirBackup + "\""},
        Case{txd, scene.archive.img,
             "Datei \"" + txd +
                 "\" ist keine Backup-Datei eines Backup-Satzes (ihr Name endet nicht auf "
                 ".dirbak)"}}) {
    SCOPED_TRACE(c.edit1 + " | " + c.edit2);
    Messages().Clear();
    form2.Edit1.SetText(c.edit1);
    form2.Edit2.SetText(c.edit2);
    // Enabled by hand, because filling the fields does not do it while one is empty, as in the
    // first case, and a disabled button would ignore the press.
    form2.Button2.SetEnabled(true);
    Press(form2.Button2);
    EXPECT_EQ(Messages().Texts(), Texts{c.message});
    ExpectRunControlsEnabled(form2, true);
  }
  // Counted over the whole loop: not one of the cases got as far as making a worker.
  EXPECT_EQ(form2.WorkersMade, 0);
  EXPECT_TRUE(fs::exists(scene.dirBackup));
  EXPECT_NE(scene.Data(), scene.original) << "the archive was written";
  EXPECT_TRUE(fs::exists(scene.archive.dir));
  EXPECT_TRUE(fs::exists(txd));
}

TEST_F(RestoreWindowTest, IntoAnotherArchiveItWritesNothingOverItUnlessTheUserSaysSo) {
  // Another archive of the same layout, modded otherwise: neither entry holds what the set's
  // import wrote, so nothing goes back until the user answers the question "Ja".
  const std::string other = scene.folder / "other.img";
  // The directory file has to carry the same base name as other.img, since the two files together
  // form an archive.
  fs::copy_file(scene.archive.dir, scene.folder / "other.dir");
  std::string bytes = scene.original;
  // Slots are counted in units of 2048 bytes: car.txd starts at unit 1 and takes two, tree.dff
  // starts at unit 4, byte 8192, and takes one. The 9 bytes replace 9 others, so nothing after
  // them moves.
  bytes.replace(2048, 9, "other mod");
  bytes.replace(std::size_t{4} * 2048, 9, "other mod");
  sw::test::WriteBytes(other, bytes);
  const std::string imported = scene.Data();
  const std::string question =
      "2 Einträge wurden seit dem Import verändert (von einem anderen Programm, oder es ist ein "
      "anderes Archiv). Trotzdem die Originale zurückschreiben? Die Änderungen gehen dabei "
      "verloren.";

  Choose(scene.dirBackup, other);
  // Queued before the run starts, because the question comes up at its end, while WaitForRun is
  // waiting.
  Messages().Answer(false);
  Press(form2.Button2);
  ASSERT_TRUE(WaitForRun(form2));
  EXPECT_EQ(Messages().Texts().back(), question);
  EXPECT_EQ(Messages().Texts()[0], "Es sind 2 Fehler aufgetreten! Dateien: car.txd, tree.dff, ");
  EXPECT_TRUE(Contains(Messages().Texts()[1], "seit dem Import verändert"))
      << Messages().Texts()[1];
  EXPECT_EQ(sw::test::ReadBytes(other), bytes);
  // A refused restore leaves the set complete, which the second attempt below depends on.
  EXPECT_EQ(AllNames(scene.backupFolder), (Texts{Record, "car.txd", "tree.dff"}));
  ExpectRunControlsEnabled(form2, true);
  EXPECT_EQ(form2.WorkersMade, 1);

  Messages().Clear();
  Choose(scene.dirBackup, other);
  Messages().Answer(true);
  Press(form2.Button2);
  // The first attempt made one worker. This press makes the second, which meets the changed
  // entries again, and the answer "Ja" makes the third, which writes. Waiting for the count as
  // well as for the end makes sure that it is the third run that has ended.
  ASSERT_TRUE(sw::test::SpinUntil([&] { return form2.WorkersMade == 3 && !form2.Running(); }));
  EXPECT_EQ(Messages().Texts().back(), "2 Texturen ersetzt!");
  std::string expected = bytes;
  // Whole slots go back, not just the changed bytes: 4096 bytes at 2048 for car.txd and 2048 bytes
  // at 8192 for tree.dff.
  expected.replace(2048, std::size_t{2} * 2048, scene.OriginalSlot(1, 2));
  expected.replace(std::size_t{4} * 2048, 2048, scene.OriginalSlot(4, 1));
  EXPECT_EQ(sw::test::ReadBytes(other), expected);
  // The set went into the other archive: its own keeps what the import wrote.
  EXPECT_EQ(scene.Data(), imported);
  ExpectRunControlsEnabled(form2, true);
  EXPECT_TRUE(form2.Edit1.Text().empty());
}

TEST_F(RestoreWindowTest, AnArchivesDirectoryFileIsRefusedAsTheArchiveAndStartsNothing) {
  const std::string imported = scene.Data();
  Choose(scene.dirBackup, scene.archive.dir);
  Press(form2.Button2);
  // The .dir file gets a message of its own, not the one for files whose name does not end in
  // .img.
  EXPECT_EQ(Messages().Texts(),
            Texts{"Datei \"" + scene.archive.dir +
                  "\" ist die Verzeichnisdatei eines Archivs; bitte die IMG-Datei des Archivs "
                  "angeben"});
  ExpectRunControlsEnabled(form2, true);
  EXPECT_EQ(form2.WorkersMade, 0);
  EXPECT_TRUE(fs::exists(scene.dirBackup));
  EXPECT_EQ(scene.Data(), imported);
}

TEST_F(RestoreWindowTest, RunWorksOnTheBackupFolderOfTheTypedFileNotOnWhatTheListShowed) {
  // The hidden list shows another folder, with a file named like an entry.
  const fs::path other = scene.MakeFolder("other_img");
  sw::test::WriteBytes(other / "tree.dff", "must stay out of the archive");
  // Sets the list directly, so that it disagrees with the set typed below; a run that took its
  // files from the list would pick up the wrong tree.dff.
  form2.FileListBox1.SetFolder(other);

  form2.Edit1.SetText(scene.dirBackup);  // typed, not chosen
  form2.Edit2.SetText(scene.archive.img);
  Press(form2.Button2);
  ASSERT_TRUE(WaitForRun(form2));
  EXPECT_EQ(Messages().Texts(), Texts{"2 Texturen ersetzt!"});
  EXPECT_EQ(scene.Data(), scene.original);
  // The run deletes the set's own folder when it is done, so the folder in the list has to be
  // checked for having kept its file.
  EXPECT_EQ(AllNames(other), Names{"tree.dff"});
}

TEST_F(RestoreWindowTest, ArchiveHeldByAnotherOpenerAbortsTheRestoreAndSaysSo) {
  Choose(scene.dirBackup, scene.archive.img);
  {
    // Holds the archive open until the block ends. The wait belongs inside the block, or the
    // archive could be free again before the run tries to open it; the second restore needs it
    // released.
    const platform::FileStream held(sw::platform::HostDisk(), scene.archive.img,
                                    platform::OpenMode::ReadExisting);
    Press(form2.Button2);
    ASSERT_TRUE(WaitForRun(form2));
  }
  const std::vector<std::string> texts = Messages().Texts();
  ASSERT_EQ(texts.size(), 2);
  // The summary comes even after an abort, with a count of 0, and the reason follows as a second
  // message.
  EXPECT_EQ(texts[0], "0 Texturen ersetzt!");
  EXPECT_TRUE(texts[1].starts_with("Der Vorgang wurde abgebrochen: "));
  EXPECT_TRUE(Contains(texts[1], scene.archive.img)) << texts[1];
  // The set is whole and can be picked again, and a second restore completes it.
  EXPECT_EQ(AllNames(scene.backupFolder), (Names{Record, "car.txd", "tree.dff"}));
  EXPECT_TRUE(fs::exists(scene.dirBackup));
  ExpectRunControlsEnabled(form2, true);
  Messages().Clear();
  Choose(scene.dirBackup, scene.archive.img);
  Press(form2.Button2);
  ASSERT_TRUE(WaitForRun(form2));
  EXPECT_EQ(Messages().Texts(), Texts{"2 Texturen ersetzt!"});
  EXPECT_EQ(scene.Data(), scene.original);
  EXPECT_FALSE(fs::exists(scene.dirBackup));
}

TEST_F(RestoreWindowTest, ALinkInTheSetIsNeitherReadNorDeletedAndTheSetStaysPickable) {
  // car.txd's copy replaced by a link to an unrelated file of the slot's length.
  constexpr std::size_t slotStart = 2048;
  // The unrelated file is as long as car.txd's slot, 4096 bytes, so its length gives no ground for
  // refusing it.
  constexpr std::size_t slotBytes = std::size_t{2} * 2048;
  const std::string unrelated = scene.folder / "unrelated";
  sw::test::WriteBytes(unrelated, sw::test::Pattern(slotBytes, 3));
  if (!sw::test::CanMakeLinks()) {
    GTEST_SKIP() << "links cannot be made here";
  }
  fs::remove(scene.backupFolder + "/car.txd");
  sw::test::MakeLink(unrelated, scene.backupFolder + "/car.txd");
  // The archive as the import left it; car.txd's slot must still look like this afterwards, while
  // tree.dff's copy is restored.
  const std::string before = scene.Data();
  Choose(scene.dirBackup, scene.archive.img);
  Press(form2.Button2);
  ASSERT_TRUE(WaitForRun(form2));
  const std::vector<std::string> texts = Messages().Texts();
  // One failed entry does not stop the others: the number of errors, the details and the count of
  // the entry that did go back each get a message.
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0], "Es sind 1 Fehler aufgetreten! Dateien: car.txd, ");
  EXPECT_TRUE(Contains(texts[1], "\ncar.txd: ")) << texts[1];
  EXPECT_EQ(texts[2], "1 Texturen ersetzt!");
  EXPECT_TRUE(fs::is_symlink(scene.backupFolder + "/car.txd"));
  EXPECT_EQ(sw::test::ReadBytes(unrelated), sw::test::Pattern(slotBytes, 3));
  EXPECT_EQ(scene.Data().substr(slotStart, slotBytes), before.substr(slotStart, slotBytes));
  // With one entry not restored the set is kept, so it can be picked again.
  EXPECT_TRUE(fs::exists(scene.dirBackup));
}

TEST_F(RestoreWindowTest, AWorkerThatCannotBeCreatedEnablesTheControlsAgainAndSaysWhy) {
  // Stands in for a system that cannot start another thread; std::thread reports that with this
  // same error code.
  form2.MakeWorker = [](const jobs::RestoreInputs&, jobs::RunRecord&,
                        jobs::ProgressSink&) -> std::unique_ptr<jobs::backupper> {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  Choose(scene.dirBackup, scene.archive.img);
  Press(form2.Button2);
  // No wait is needed: the failure happens within the press, so its message is there as soon as
  // Press returns.
  ASSERT_EQ(Messages().Texts().size(), 1);
  EXPECT_TRUE(Messages().Texts()[0].starts_with("Der Vorgang konnte nicht gestartet werden: "));
  ExpectRunControlsEnabled(form2, true);
  EXPECT_FALSE(form2.Running());
  EXPECT_TRUE(fs::exists(scene.dirBackup));
}

TEST_F(RestoreWindowTest, HidingTheWindowDuringARunDoesNotStopItsRunOrItsSummary) {
  Gate gate;
  // Keeps the run from ending before the gate is opened, so that hiding and showing the window
  // surely fall within it.
  form2.HoldRunsAt(gate);
  Choose(scene.dirBackup, scene.archive.img);
  Press(form2.Button2);
  form2.Close();
  EXPECT_FALSE(form2.Visible());
  // Shown again while it runs: the fields empty, the run keeps the paths it started with.
  form1.Backup1.Click();
  EXPECT_TRUE(form2.Edit2.Text().empty());
  gate.Open();
  ASSERT_TRUE(WaitForRun(form2));
  EXPECT_EQ(Messages().Texts(), Texts{"2 Texturen ersetzt!"});
  EXPECT_EQ(scene.Data(), scene.original);
}

TEST_F(RestoreWindowTest, ClosingTheMainWindowDuringARestoreWaitsForItsEndAndItsSummary) {
  Gate gate;
  form2.HoldRunsAt(gate);
  Choose(scene.dirBackup, scene.archive.img);
  Press(form2.Button2);
  bool looked = false;
  // Close below does not return until the restore has ended, so this has to be posted first and is
  // handled while Close waits. It also opens the gate; without that the run could not end and
  // Close would go on waiting.
  form1.Post([&] {
    looked = true;
    EXPECT_TRUE(form1.Visible()) << "the main window stays while the restore goes on";
    EXPECT_TRUE(form2.Running());
    gate.Open();
  });
  form1.Close();
  // Shows that the posted checks ran at all; had they been skipped, their expectations would have
  // gone unnoticed.
  EXPECT_TRUE(looked);
  EXPECT_FALSE(form1.Visible());
  EXPECT_FALSE(form2.Running());
  EXPECT_EQ(Messages().Texts(), Texts{"2 Texturen ersetzt!"});
  EXPECT_EQ(scene.Data(), scene.original);
}

}  // namespace
}  // namespace sw::ui
