// The main window driven through its controls: imports, their messages and the disk.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <system_error>

#include "jobs/SetHold.h"
#include "jobs/SetRecord.h"
#include "platform/FileStream.h"
#include "platform/gui/FileListBox.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Screen.h"
#include "tests/ui/WindowScene.h"
#include "ui/WindowTexts.h"

namespace sw::ui {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace): the scene's helpers
using sw::test::Contains;
using sw::test::FirstOf;
using sw::test::Messages;

using Texts = std::vector<std::string>;

// The run controls that Button2Click disables and ImportDone enables again.
void ExpectRunControlsEnabled(const TForm1& form, bool enabled) {
  EXPECT_EQ(form.Button1.Enabled(), enabled);
  EXPECT_EQ(form.Button2.Enabled(), enabled);
  EXPECT_EQ(form.CheckBox1.Enabled(), enabled);
  for (const char* item : BackupOnlyItems) {
    EXPECT_EQ(sw::test::Shown(form.MainMenu1, 0, MenuPlace(form.MainMenu1, 0, item)).enabled,
              enabled)
        << item;
  }
  // These stay usable during a run.
  EXPECT_TRUE(form.Edit3.Enabled());
  EXPECT_TRUE(form.FileListBox1.Enabled());
}

void StartImportIn(TForm1& form, const std::string& archive, const Names& selected) {
  form.Edit3.SetText(archive);
  Select(form.FileListBox1, selected);
  Press(form.Button2);
}

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    form.Show();
    OpenFolder(form, scene.mods);
  }

  void StartImport(const std::string& archive, const Names& selected) {
    StartImportIn(form, archive, selected);
  }

  // A second main window, started in folder, imports tree.dff into the archive typed as the
  // relative path "gta3.img".
  void ImportFromStartFolder(const fs::path& folder) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    TestForm1 started;
    fs::current_path(before);
    started.Show();
    OpenFolder(started, scene.mods);
    StartImportIn(started, "gta3.img", {"tree.dff"});
    ASSERT_TRUE(WaitForRun(started));
  }

  WindowScene scene;
  TestForm1 form;
};

// Nothing, a folder or a file that is no archive's data file: the window says which, and starts
// nothing.
TEST_F(MainWindowTest, AnArchivePathThatNamesNoDataFileSaysWhatItIsAndStartsNothing) {
  const std::string txd = (scene.mods / "car.txd").string();
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {"", "Datei \"\" konnte nicht gefunden werden!"},
      {scene.folder / "fehlt.img",
       "Datei \"" + scene.folder / "fehlt.img" + "\" konnte nicht gefunden werden!"},
      {scene.mods.string(), "\"" + scene.mods.string() +
                                "\" ist ein Ordner, erwartet wird die .img-Datei eines Archivs"},
      {txd, "Datei \"" + txd +
                "\" ist keine IMG-Datei (ihr Name endet nicht auf .img); bitte die IMG-Datei des "
                "Archivs angeben"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Messages().Clear();
    StartImport(c.path, {"car.txd"});
    EXPECT_EQ(Messages().Texts(), Texts({c.message}));
    EXPECT_EQ(form.WorkersMade, 0);
    ExpectRunControlsEnabled(form, true);
  }
  EXPECT_EQ(sw::test::ReadBytes(txd), scene.car);
  EXPECT_FALSE(fs::exists(scene.backupFolder));
}

TEST_F(MainWindowTest, AnArchivesDirectoryFileIsRefusedAsTheArchiveAndStartsNothing) {
  // Typed or chosen, in any case; the window names it as the field shows it.
  const std::string upper = scene.folder / "GTA3.DIR";
  if (!fs::exists(upper)) {  // where names ignore case, it is gta3.dir itself
    fs::copy_file(scene.archive.dir, upper);
  }
  for (const std::string& path : {scene.archive.dir, upper}) {
    Messages().Clear();
    StartImport(path, {"car.txd"});
    EXPECT_EQ(Messages().Texts(),
              Texts({"Datei \"" + path +
                     "\" ist die Verzeichnisdatei eines Archivs; bitte die IMG-Datei des Archivs "
                     "angeben"}));
    ExpectRunControlsEnabled(form, true);
  }
  EXPECT_EQ(form.WorkersMade, 0);
  EXPECT_EQ(scene.Data(), scene.original);
  EXPECT_FALSE(fs::exists(scene.backupFolder));
}

TEST_F(MainWindowTest, WholeImportWritesTheFitsKeepsTheBackupSetAndReportsInOrder) {
  StartImport(scene.archive.img, {"bridge.txd", "car.txd", "unknown.txd"});
  ExpectRunControlsEnabled(form, false);
  ASSERT_TRUE(WaitForRun(form));

  // Each failed file's reason follows the failure message, a row each in its order.
  EXPECT_EQ(Messages().Texts(),
            Texts({"Es sind 2 Fehler aufgetreten! Dateien: bridge.txd, unknown.txd, ",
                   "Die Fehler im Einzelnen:\n"
                   "bridge.txd: um 1 Byte größer als der Platz des Eintrags (2048 Bytes)\n"
                   "unknown.txd: kein Eintrag dieses Namens im Archiv",
                   "1 Texturen ersetzt!",
                   "Die Backups der ersetzten Dateien finden Sie im Ordner \"" +
                       scene.backupFolder + "\""}));
  EXPECT_EQ(Messages().Captions(), Texts(4, "Brask - Sektorwerk"));
  EXPECT_EQ(form.ErrorListText, "bridge.txd, unknown.txd, ");

  // car.txd in its slot, followed by the rest of the old slot; nothing else changed.
  std::string expected = scene.original;
  expected.replace(2048, scene.car.size(), scene.car);
  EXPECT_EQ(scene.Data(), expected);

  // The old bytes of the entry that was replaced (bridge.txd's slot stays as it is), the set's
  // record, and the directory's copy.
  EXPECT_EQ(AllNames(scene.backupFolder), (Names{std::string(jobs::SetRecordName), "car.txd"}));
  EXPECT_EQ(sw::test::ReadBytes(scene.backupFolder + "/car.txd"), scene.OriginalSlot(1, 2));
  EXPECT_EQ(sw::test::ReadBytes(scene.dirBackup), sw::test::ReadBytes(scene.archive.dir));

  EXPECT_TRUE(form.Edit3.Text().empty());
  ExpectRunControlsEnabled(form, true);
  // The bar went to the run's length and is back at 0.
  EXPECT_EQ(form.ProgressBar1.Max(), 3);
  EXPECT_EQ(form.ProgressBar1.Position(), 0);
  // The file list keeps its folder and selection.
  EXPECT_EQ(form.FileListBox1.Folder(), scene.mods);
  EXPECT_EQ(form.FileListBox1.SelectedNames(), (Names{"bridge.txd", "car.txd", "unknown.txd"}));
}

TEST_F(MainWindowTest, ImportWithoutBackupKeepsNoSetAndShowsNoFolderMessage) {
  form.CheckBox1.SetChecked(false);
  StartImport(scene.archive.img, {"tree.dff"});
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(Messages().Texts(), Texts({"1 Texturen ersetzt!"}));
  EXPECT_FALSE(fs::exists(scene.backupFolder));
  EXPECT_FALSE(fs::exists(scene.dirBackup));
  EXPECT_FALSE(form.CheckBox1.Checked());
}

// An item of the "Datei" menu, chosen as a person does, and as the menu shows it.
void ChooseItem(const TForm1& form, const char* caption) {
  sw::test::Choose(form.MainMenu1, 0, MenuPlace(form.MainMenu1, 0, caption));
}

sw::test::ShownMenuItem ShownItem(const TForm1& form, const char* caption) {
  return sw::test::Shown(form.MainMenu1, 0, MenuPlace(form.MainMenu1, 0, caption));
}

void ChooseArchiveEnd(const TForm1& form) {
  ChooseItem(form, ArchiveEndItem);
}

void ChooseBackupOnlyItems(const TForm1& form) {
  for (const char* item : BackupOnlyItems) {
    ChooseItem(form, item);
  }
}

TEST_F(MainWindowTest, TheBackupOnlySwitchesCannotBeChosenDuringARunAndKeepTheirMarks) {
  Gate gate;
  form.HoldRunsAt(gate);
  ChooseBackupOnlyItems(form);
  StartImport(scene.archive.img, {"bridge.txd"});
  ASSERT_TRUE(form.Running());
  // The greyed items take neither a person's choice nor the item's own click.
  ChooseBackupOnlyItems(form);
  form.Archivende1.Click();
  form.NeueEintraege1.Click();
  for (const char* item : BackupOnlyItems) {
    SCOPED_TRACE(item);
    const sw::test::ShownMenuItem shown = ShownItem(form, item);
    EXPECT_FALSE(shown.enabled);
    EXPECT_TRUE(shown.checked);
  }
  gate.Open();
  ASSERT_TRUE(WaitForRun(form));
  for (const char* item : BackupOnlyItems) {
    SCOPED_TRACE(item);
    const sw::test::ShownMenuItem shown = ShownItem(form, item);
    EXPECT_TRUE(shown.enabled);
    EXPECT_TRUE(shown.checked);
  }
  EXPECT_EQ(FirstOf(Messages().Texts()), "1 Texturen ersetzt!");
  EXPECT_EQ(scene.Slots("bridge.txd"), (SectorSlots{{5, 2}}));
}

// Nothing could undo a grown archive or a new entry without a backup set: the items are greyed
// while the backup switch is off, also after a run, and keep their marks throughout.
TEST_F(MainWindowTest, TheBackupOnlySwitchesAreGreyedWhileTheBackupSwitchIsOff) {
  ChooseBackupOnlyItems(form);
  const struct {
    const char* what;
    std::function<void()> act;
    bool enabled;
  } steps[] = {
      {"backup switched off", [&] { Press(form.CheckBox1); }, false},
      {"chosen while greyed", [&] { ChooseBackupOnlyItems(form); }, false},
      {"backup switched on", [&] { Press(form.CheckBox1); }, true},
      {"backup off in code", [&] { form.CheckBox1.SetChecked(false); }, false},
      {"a run without backup ended",
       [&] {
         StartImport(scene.archive.img, {"bridge.txd", "unknown.txd"});
         ASSERT_TRUE(WaitForRun(form));
       },
       false},
      {"backup on in code", [&] { form.CheckBox1.SetChecked(true); }, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    for (const char* item : BackupOnlyItems) {
      SCOPED_TRACE(item);
      const sw::test::ShownMenuItem shown = ShownItem(form, item);
      EXPECT_EQ(shown.enabled, step.enabled);
      EXPECT_TRUE(shown.checked) << "the item keeps its mark";
    }
  }
  // The run without backup left the archive as it was: bridge.txd is too large for its slot,
  // and unknown.txd has no entry.
  EXPECT_EQ(scene.Slots("bridge.txd"), (SectorSlots{{3, 1}}));
  EXPECT_TRUE(scene.Slots("unknown.txd").empty());
  EXPECT_EQ(scene.Data(), scene.original);
}

// A backup-only switch of the "Datei" menu: whether it is chosen, whether backup is on, and
// whether the import then does what the switch allows.
struct SwitchCase {
  const char* what;
  bool switched;
  bool backup;
  bool done;
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
  *out << c.what;
}

constexpr std::array<SwitchCase, 3> SwitchCases{{{"switch and backup", true, true, true},
                                                 {"switch, no backup", true, false, false},
                                                 {"backup, no switch", false, true, false}}};

// bridge.txd is larger than its one-sector slot, which tree.dff follows.
class MainWindowGrowTest : public MainWindowTest,
                           public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MainWindowGrowTest, AFileLargerThanItsSlotGoesToTheArchivesEndOnlyWithSwitchAndBackup) {
  if (GetParam().switched) {
    ChooseArchiveEnd(form);
  }
  form.CheckBox1.SetChecked(GetParam().backup);
  StartImport(scene.archive.img, {"bridge.txd"});
  ASSERT_TRUE(WaitForRun(form));
  const std::string data = scene.Data();
  const Texts texts = Messages().Texts();
  if (GetParam().done) {
    // A box after the replaced message says that the archive grew, and by how much.
    EXPECT_EQ(texts, (Texts{"1 Texturen ersetzt!",
                            "1 Eintrag wurde ans Archivende geschrieben; das Archiv ist um 2 "
                            "Sektoren gewachsen",
                            "Die Backups der ersetzten Dateien finden Sie im Ordner \"" +
                                scene.backupFolder + "\""}));
    // The set's record tells a restore how to cut the data file back.
    EXPECT_TRUE(fs::exists(scene.backupFolder + "/" + std::string(jobs::SetRecordName)));
    // A slot of two sectors past the data file's old end; the old slot stays as it was.
    EXPECT_EQ(scene.Slots("bridge.txd"), (SectorSlots{{5, 2}}));
    EXPECT_EQ(data.substr(0, scene.original.size()), scene.original);
    EXPECT_EQ(data.substr(scene.original.size(), scene.bridge.size()), scene.bridge);
  } else {
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(Texts(texts.begin(), texts.begin() + 3),
              (Texts{"Es sind 1 Fehler aufgetreten! Dateien: bridge.txd, ",
                     "Die Fehler im Einzelnen:\nbridge.txd: um 1 Byte größer als der Platz des "
                     "Eintrags (2048 Bytes)",
                     "0 Texturen ersetzt!"}));
    EXPECT_EQ(scene.Slots("bridge.txd"), (SectorSlots{{3, 1}}));
    EXPECT_EQ(data, scene.original);
  }
  EXPECT_EQ(form.Archivende1.Checked(), GetParam().switched) << "the switch keeps its mark";
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowGrowTest, ::testing::ValuesIn(SwitchCases));

// unknown.txd has no entry; the data file ends after tree.dff's sector 4.
class MainWindowAddTest : public MainWindowTest,
                          public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MainWindowAddTest, AFileWithoutAnEntryBecomesOneOnlyWithSwitchAndBackup) {
  if (GetParam().switched) {
    ChooseItem(form, NewEntriesItem);
  }
  form.CheckBox1.SetChecked(GetParam().backup);
  StartImport(scene.archive.img, {"unknown.txd"});
  ASSERT_TRUE(WaitForRun(form));
  const std::string data = scene.Data();
  const Texts texts = Messages().Texts();
  if (GetParam().done) {
    // A box after the replaced message counts the new entries.
    EXPECT_EQ(texts, (Texts{"1 Texturen ersetzt!", "1 neuer Eintrag ans Archiv angehängt.",
                            "Das Archiv ist um 1 Sektor gewachsen",
                            "Die Backups der ersetzten Dateien finden Sie im Ordner \"" +
                                scene.backupFolder + "\""}));
    EXPECT_EQ(scene.Slots("unknown.txd"), (SectorSlots{{5, 1}}));
    EXPECT_EQ(data.substr(0, scene.original.size()), scene.original);
    EXPECT_EQ(data.substr(scene.original.size(), scene.unknown.size()), scene.unknown);
  } else {
    EXPECT_EQ(texts, (Texts{"Es sind 1 Fehler aufgetreten! Dateien: unknown.txd, ",
                            "Die Fehler im Einzelnen:\nunknown.txd: kein Eintrag dieses Namens im "
                            "Archiv",
                            "0 Texturen ersetzt!"}));
    EXPECT_TRUE(scene.Slots("unknown.txd").empty());
    EXPECT_EQ(data, scene.original);
  }
  EXPECT_EQ(form.NeueEintraege1.Checked(), GetParam().switched) << "the switch keeps its mark";
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowAddTest, ::testing::ValuesIn(SwitchCases));

// A folder's name is handed to the import as the system gave it, a letter beyond ASCII too.
TEST_F(MainWindowTest, FilesOfAFolderWithAnUmlautInItsNameAreImported) {
  const fs::path folder = scene.MakeFolder("M\xe4rz");
  sw::test::WriteBytes(folder / "car.txd", scene.car);
  OpenFolder(form, folder);
  StartImport(scene.archive.img, {"car.txd"});
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(FirstOf(Messages().Texts()), "1 Texturen ersetzt!");
  EXPECT_EQ(scene.Data().substr(2048, scene.car.size()), scene.car);
}

TEST_F(MainWindowTest, ImportWithNothingSelectedStillEndsWithTheBackupFolderMessage) {
  StartImport(scene.archive.img, {});
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(Messages().Texts(), Texts({"0 Texturen ersetzt!",
                                       "Die Backups der ersetzten Dateien finden Sie im Ordner \"" +
                                           scene.backupFolder + "\""}));
  EXPECT_EQ(scene.Data(), scene.original);
}

TEST_F(MainWindowTest, ArchiveHeldByAnotherOpenerAbortsTheRunAndSaysSo) {
  {
    const platform::FileStream held(sw::platform::HostDisk(), scene.archive.img,
                                    platform::OpenMode::ReadExisting);
    StartImport(scene.archive.img, {"car.txd", "tree.dff"});
    ASSERT_TRUE(WaitForRun(form));
  }
  // The run took no copy, so it left no backup folder, and no message names one.
  const std::vector<std::string> texts = Messages().Texts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0], "0 Texturen ersetzt!");
  EXPECT_TRUE(texts[1].starts_with("Der Vorgang wurde abgebrochen: "));
  EXPECT_TRUE(Contains(texts[1], scene.archive.img)) << texts[1];
  EXPECT_FALSE(fs::exists(scene.backupFolder));
  EXPECT_EQ(scene.Data(), scene.original);
  ExpectRunControlsEnabled(form, true);
  EXPECT_EQ(form.ProgressBar1.Position(), 0);
}

TEST_F(MainWindowTest, ModsKeptInAFolderNamedLikeTheBackupFolderAreNeverTakenForCopies) {
  // The user keeps mods in gta3_img beside the archive, and imports from there.
  scene.MakeFolder("gta3_img");
  sw::test::WriteBytes(scene.backupFolder + "/car.txd", scene.car);
  OpenFolder(form, scene.backupFolder);
  StartImport(scene.archive.img, {"car.txd"});
  ASSERT_TRUE(WaitForRun(form));
  // Nothing was replaced, so no message names a backup folder.
  const std::vector<std::string> texts = Messages().Texts();
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0], "Es sind 1 Fehler aufgetreten! Dateien: car.txd, ");
  EXPECT_TRUE(Contains(texts[1], "\ncar.txd: ")) << texts[1];
  EXPECT_EQ(texts[2], "0 Texturen ersetzt!");
  EXPECT_EQ(scene.Data(), scene.original);
  EXPECT_EQ(sw::test::ReadBytes(scene.backupFolder + "/car.txd"), scene.car);
}

TEST_F(MainWindowTest, ADirectoryBackupThatCannotBeMadeEndsTheRunBeforeAnySlotIsWritten) {
  fs::create_directory(scene.dirBackup);  // something in the way of the directory's copy
  StartImport(scene.archive.img, {"car.txd"});
  ASSERT_TRUE(WaitForRun(form));
  const std::vector<std::string> texts = Messages().Texts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0], "0 Texturen ersetzt!");
  EXPECT_TRUE(texts[1].starts_with("Der Vorgang wurde abgebrochen: "));
  EXPECT_TRUE(Contains(texts[1], "\"" + scene.dirBackup + "\"")) << texts[1];
  EXPECT_EQ(scene.Data(), scene.original);
  EXPECT_FALSE(fs::exists(scene.backupFolder));
}

TEST_F(MainWindowTest, ASetInUseByAnotherRunIsNotImportedIntoAndTheWindowSaysSo) {
  {
    const jobs::SetHold other(scene.dirBackup, platform::HostDisk());
    StartImport(scene.archive.img, {"car.txd"});
    ASSERT_TRUE(WaitForRun(form));
  }
  const std::vector<std::string> texts = Messages().Texts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(Contains(texts[1], "wird von einem anderen Programm verwendet")) << texts[1];
  EXPECT_EQ(scene.Data(), scene.original);
}

TEST_F(MainWindowTest, ARelativeArchivePathIsTakenFromTheFolderTheProgramStartedIn) {
  ASSERT_NO_FATAL_FAILURE(ImportFromStartFolder(scene.folder.Path()));
  EXPECT_EQ(Messages().Texts(), Texts({"1 Texturen ersetzt!",
                                       "Die Backups der ersetzten Dateien finden Sie im Ordner \"" +
                                           scene.backupFolder + "\""}));
  EXPECT_EQ(sw::test::ReadBytes(scene.backupFolder + "/tree.dff"), scene.OriginalSlot(4, 1));
}

// The start folder's name as the system gives it, a letter beyond ASCII too: a relative path is
// joined to it as text.
TEST_F(MainWindowTest, ARelativeArchivePathIsTakenFromAStartFolderWithAnUmlautInItsName) {
  const fs::path started = scene.MakeFolder("M\xe4rz");
  fs::copy_file(scene.archive.img, started / "gta3.img");
  fs::copy_file(scene.archive.dir, started / "gta3.dir");
  ASSERT_NO_FATAL_FAILURE(ImportFromStartFolder(started));
  EXPECT_EQ(FirstOf(Messages().Texts()), "1 Texturen ersetzt!");
  EXPECT_EQ(
      sw::test::ReadBytes(started / "gta3.img").substr(std::size_t{4} * 2048, scene.tree.size()),
      scene.tree);
  EXPECT_EQ(scene.Data(), scene.original);
}

TEST_F(MainWindowTest, AWorkerThatCannotBeCreatedLeavesTheWindowUsableAndSaysWhy) {
  form.MakeWorker = [](const jobs::ImportInputs&, jobs::RunRecord&,
                       jobs::ProgressSink&) -> std::unique_ptr<jobs::Importer> {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  StartImport(scene.archive.img, {"car.txd"});
  ASSERT_EQ(Messages().Texts().size(), 1);
  EXPECT_TRUE(Messages().Texts()[0].starts_with("Der Vorgang konnte nicht gestartet werden: "));
  ExpectRunControlsEnabled(form, true);
  EXPECT_FALSE(form.Running());
  EXPECT_EQ(scene.Data(), scene.original);

  // The next press starts a run as usual.
  form.MakeWorker = nullptr;
  Messages().Clear();
  StartImport(scene.archive.img, {"car.txd"});
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(FirstOf(Messages().Texts()), "1 Texturen ersetzt!");
}

TEST_F(MainWindowTest, InfoPanelCoversTheControlsAndHidesAgain) {
  form.ber1.Click();
  EXPECT_TRUE(form.GroupBox1.Visible());
  const platform::TRect panel = form.GroupBox1.Bounds();
  EXPECT_EQ(panel.left, 0);
  EXPECT_EQ(panel.top, 0);
  EXPECT_LE(panel.top + panel.height, form.StatusBar1.Bounds().top);
  Press(form.Button3);
  EXPECT_FALSE(form.GroupBox1.Visible());
}

TEST_F(MainWindowTest, BrowseButtonTakesTheChosenPathAndCancelKeepsTheField) {
  sw::test::FileDialogs().Answer(scene.folder / "neu.img");  // need not exist
  Press(form.Button1);
  EXPECT_EQ(form.Edit3.Text(), scene.folder / "neu.img");
  sw::test::FileDialogs().Answer(std::nullopt);
  Press(form.Button1);
  EXPECT_EQ(form.Edit3.Text(), scene.folder / "neu.img");
  EXPECT_EQ(sw::test::FileDialogs().Filters(), Texts(2, "IMG Dateien (*.img)|*.img"));

  Press(form.Button2);
  EXPECT_EQ(Messages().Texts(),
            Texts({"Datei \"" + scene.folder / "neu.img" + "\" konnte nicht gefunden werden!"}));
}

TEST_F(MainWindowTest, ClosingDuringARunWaitsForItsEndAndItsSummary) {
  Gate gate;
  form.HoldRunsAt(gate);
  StartImport(scene.archive.img, {"car.txd"});
  // Looked at while the close waits; then the run may go on.
  bool looked = false;
  form.Post([&] {
    looked = true;
    EXPECT_TRUE(form.Visible()) << "the window stays while the run goes on";
    EXPECT_TRUE(form.Running());
    EXPECT_EQ(form.StatusBar1.SimpleText(), CloseWaitsText());
    EXPECT_TRUE(Messages().Texts().empty());
    gate.Open();
  });
  form.Beenden1.Click();
  EXPECT_TRUE(looked);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.Running());
  EXPECT_EQ(FirstOf(Messages().Texts()), "1 Texturen ersetzt!");
  std::string expected = scene.original;
  expected.replace(2048, scene.car.size(), scene.car);
  EXPECT_EQ(scene.Data(), expected);
}

TEST_F(MainWindowTest, ClosingWithoutARunClosesAtOnce) {
  form.Beenden1.Click();
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(Messages().Texts().empty());
}

// The restore window is destroyed before the main window (as at the program's end, where it
// was made second): the main window forgets it, and a close that waits for an import touches
// nothing of it.
TEST_F(MainWindowTest, QuittingDuringAnImportAfterTheRestoreWindowIsGoneLeavesItAlone) {
  auto form2 = std::make_unique<TestForm2>();
  form.SetRestoreWindow(form2.get());
  ASSERT_EQ(form.RestoreWindow(), form2.get());
  form2.reset();
  EXPECT_EQ(form.RestoreWindow(), nullptr);
  form.Backup1.Click();  // shows nothing, and touches nothing

  Gate gate;
  form.HoldRunsAt(gate);
  StartImport(scene.archive.img, {"car.txd"});
  form.Post([&] { gate.Open(); });
  form.Beenden1.Click();
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.Running());
  EXPECT_EQ(FirstOf(Messages().Texts()), "1 Texturen ersetzt!");
}

}  // namespace
}  // namespace sw::ui
