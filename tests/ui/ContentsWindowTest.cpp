// The contents window driven as a person does: its columns for an archive whose set replaced,
// moved and grew entries, the game check's hints, search and its count, sorting, the extended
// selection and the extraction with a file in the way, the keyboard, and the reload after a run
// of the other windows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "jobs/ImportJob.h"
#include "jobs/RunRecord.h"
#include "platform/FileError.h"
#include "platform/gui/FileListBox.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Screen.h"
#include "tests/ui/WindowScene.h"
#include "ui/WindowTexts.h"

namespace sw::ui {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace): the scene's helpers
using sw::test::FileDialogs;
using sw::test::Messages;
using Texts = std::vector<std::string>;
using Table = std::vector<Texts>;

// Every row of the list as the list shows it, all its columns.
Table Shown(const TForm3& form) {
  // The width of the table comes from the captions, so a column added to the window shows up in
  // every comparison made with Shown().
  Table table;
  const int columns = static_cast<int>(sw::test::ColumnCaptions(form.ListView1).size());
  for (int row = 0; row < sw::test::ShownRows(form.ListView1); ++row) {
    Texts cells;
    for (int column = 0; column < columns; ++column) {
      cells.push_back(sw::test::CellText(form.ListView1, row, column));
    }
    table.push_back(cells);
  }
  return table;
}

// One column of every row.
Texts ShownColumn(const TForm3& form, int column) {
  // Rows come in the order now shown, after search and sorting, so tests use this for both the
  // filter and the order.
  Texts texts;
  for (int row = 0; row < sw::test::ShownRows(form.ListView1); ++row) {
    texts.push_back(sw::test::CellText(form.ListView1, row, column));
  }
  return texts;
}

// Returns a text naming the missing control instead of failing here, so that the caller's
// comparison fails with a readable message.
std::string LabelText(const platform::TForm& form, const std::string& name) {
  for (const sw::test::ShownControl& control : sw::test::ShownControls(form)) {
    if (control.name == name) {
      return control.text;
    }
  }
  return "<no " + name + ">";
}

class ContentsWindowTest : public ::testing::Test {
 protected:
  // The recorded messages and dialog answers are reached through global functions and may hold
  // what an earlier test left; each test starts with none.
  ContentsWindowTest() {
    Messages().Clear();
    FileDialogs().Clear();
  }

  // Declared before the form, so it is destroyed after it: the archive's folder outlives the
  // window that shows it.
  WindowScene scene;
  TestForm3 form;
};

TEST_F(ContentsWindowTest, TheColumnsShowEachEntryWithWhatTheSetReplacedMovedGrewAndAdded) {
  // car.txd fits its slot; bridge.txd is one byte too large and goes to the end; tree.dff, the
  // data file's last entry, grows where it is; unknown.txd, which has no entry, is added.
  const fs::path big = scene.MakeFolder("big");
  // 3000 bytes need two sectors of 2048, one more than the entry has, so this tree.dff cannot go
  // into its old slot.
  sw::test::WriteBytes(big / "tree.dff", std::string(3000, 't'));
  jobs::ImportInputs inputs{scene.archive.img,
                            true,
                            scene.mods.string(),
                            {"car.txd", "bridge.txd", "tree.dff", "unknown.txd"}};
  // One path for each name above, in the same order. They are needed because tree.dff comes from
  // the folder big and the others from mods.
  inputs.sourcePaths = {(scene.mods / "car.txd").string(), (scene.mods / "bridge.txd").string(),
                        (big / "tree.dff").string(), (scene.mods / "unknown.txd").string()};
  // grow is for bridge.txd and tree.dff, which outgrow their slots, and add is for unknown.txd.
  inputs.grow = true;
  inputs.add = true;
  jobs::RunRecord record;
  jobs::NoProgress none;
  // The import runs to its end on this thread before the window opens, so the window reads a
  // finished archive and set.
  jobs::RunImport(inputs, record, none);
  // The added file counts as replaced too: three existing entries and unknown.txd make 4. Without
  // them the table below would have no meaning, hence ASSERT.
  ASSERT_EQ(record.ReplacedCount, 4);

  form.ShowFor(scene.archive.img);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.Edit1.Text(), scene.archive.img);
  EXPECT_EQ(sw::test::ColumnCaptions(form.ListView1),
            (Texts{"Nr.", "Name", "Start", "Sektoren", "Größe", "Hinweis", "Sicherung"}));
  // The sectors follow from the sizes: tree.dff stays at 4 and now takes 4 and 5, bridge.txd goes
  // behind it to 6 and 7, and unknown.txd begins at 8. The guard at Nr. 1 covers sector 3, which
  // bridge.txd left; the other two guards have no sectors.
  EXPECT_EQ(Shown(form),
            (Table{
                {"0", "car.txd", "1", "2", "4096", "", "ersetzt, Kopie im Satz"},
                {"1", "swgap000001.swg", "3", "1", "2048", "", "Schutzeintrag des Satzes"},
                {"2", "bridge.txd", "6", "2", "4096", "",
                 "ans Ende verschoben (von Sektor 3), Kopie im Satz"},
                {"3", "swgap000002.swg", "8", "0", "0", "", "Schutzeintrag des Satzes"},
                {"4", "tree.dff", "4", "2", "4096", "", "am Ort vergrößert, Kopie im Satz"},
                // The game would read the new entry in one go with tree.dff but for a guard.
                {"5", "swgap000003.swg", "8", "0", "0", "", "Schutzeintrag des Satzes"},
                {"6", "unknown.txd", "8", "1", "2048", "", "neu angehängt"},
            }));
  const std::string line = LabelText(form, "Label2");
  // Only the beginning and, below, the end from the colon on are compared; what stands between
  // them depends on when the set was made. There are three copies for four files because
  // unknown.txd had no old content to keep.
  EXPECT_EQ(line.rfind("Backup-Satz seit ", 0), 0U) << line;
  EXPECT_NE(line.find(": 3 Kopien, 1 Eintrag ans Archivende verschoben, 1 neuer Eintrag; "
                      "\"Backup ...\" stellt das Archiv wieder her"),
            std::string::npos)
      << line;
  // Guards are entries like the others for this count: the 3 of the fixture, 3 guards and 1 new
  // one.
  EXPECT_EQ(LabelText(form, "Label4"), "7 von 7 Einträgen");
  EXPECT_EQ(sw::test::SortMark(form.ListView1).column, 0) << "directory order, by Nr.";
  EXPECT_TRUE(Messages().Texts().empty());
}

// A set is made first so that Label2 shows its long line; without one it shows only a short
// sentence. Both the width and the height of the text must stay within what the label has.
TEST_F(ContentsWindowTest, LayoutKeepsTheLineOnASetWholeAtItsBounds) {
  jobs::ImportInputs inputs{scene.archive.img, true, scene.mods.string(), {"car.txd"}};
  jobs::RunRecord record;
  jobs::NoProgress none;
  jobs::RunImport(inputs, record, none);
  form.ShowFor(scene.archive.img);
  for (const sw::test::ShownControl& control : sw::test::ShownControls(form)) {
    if (control.name == "Label2" || control.name == "Label4") {
      EXPECT_FALSE(control.text.empty()) << control.name;
      EXPECT_LE(control.textWidth, control.textRoom) << control.text;
      EXPECT_LE(control.textHeight, control.bounds.height) << control.text;
    }
  }
}

TEST_F(ContentsWindowTest, TheHintColumnSaysWhatTheGameTripsOverAtEachRecord) {
  // The data file has nine sectors, 0 to 8, and each record is expected to start where the one
  // before it ends. Nr. 1 should start at 1 + 2 = 3 but starts at 5, where Nr. 2 lies as well. The
  // dot of Nr. 4 follows 21 letters. Nr. 5 equals Nr. 0 once case is ignored.
  const sw::test::FixtureArchive trips =
      sw::test::WriteArchive(scene.folder.Path(), "trips",
                             {{"a.txd", 1, 2, ""},
                              {"b.txd", 5, 1, ""},
                              {"c.dff", 5, 1, ""},
                              {"noname", 6, 1, ""},
                              {"abcdefghijklmnopqrstu.tx", 7, 1, ""},
                              {"A.TXD", 8, 1, ""},
                              {"far.txd", 100, 1, ""},
                              {"huge.col", (1U << 21U) - 1, 2, ""}},
                             9 * 2048);
  // huge.col starts at sector 2097151 and has two, so it ends at 2097153 * 2048 = 4294969344
  // bytes, 2048 past 4 GiB. Sector 101 is where far.txd, 100 + 1, ends.
  const std::string pastEndAndFourGiB =
      "folgt auf Nr. 6, beginnt nicht bei Sektor 101, reicht über das Dateiende, endet jenseits "
      "von 4 GiB";
  form.ShowFor(trips.img);
  EXPECT_EQ(ShownColumn(form, 5),
            (Texts{"", "folgt auf Nr. 0, beginnt nicht bei Sektor 3, überlappt",
                   "folgt auf Nr. 1, beginnt nicht bei Sektor 6, überlappt", "Name ohne Punkt",
                   "Punkt nach dem 20. Zeichen", "Name doppelt, das Spiel liest Nr. 0",
                   "folgt auf Nr. 5, beginnt nicht bei Sektor 9, reicht über das Dateiende",
                   pastEndAndFourGiB}));
  EXPECT_EQ(LabelText(form, "Label2"), "Kein Backup-Satz neben diesem Archiv");
  // Sorted by the hints, the records with one come first, grouped by their kinds in the
  // column's order: the broken chains (the one also past 4 GiB before the one that is not),
  // then no dot, the late dot and the name twice.
  sw::test::ClickColumn(form.ListView1, 5);
  // Nr. 1 and Nr. 2 have the same kinds of hint and keep their directory order; Nr. 0, which has
  // none, comes last.
  EXPECT_EQ(ShownColumn(form, 0), (Texts{"1", "2", "7", "6", "3", "4", "5", "0"}));
  EXPECT_EQ(sw::test::SortMark(form.ListView1).column, 5);
}

TEST_F(ContentsWindowTest, TheSearchShowsTheEntriesWhoseNamesHoldItAndCountsThem) {
  form.ShowFor(scene.archive.img);
  EXPECT_EQ(LabelText(form, "Label4"), "3 von 3 Einträgen");
  // Capitals typed here find names in small letters: the search ignores case.
  sw::test::Type(form.Edit2, "TXD");
  EXPECT_EQ(ShownColumn(form, 1), (Texts{"car.txd", "bridge.txd"}));
  EXPECT_EQ(LabelText(form, "Label4"), "2 von 3 Einträgen");
  // The x joins the TXD already in the field, and no name holds the longer text. On its own, x
  // would still find both .txd names.
  sw::test::Type(form.Edit2, "x");
  EXPECT_EQ(sw::test::ShownRows(form.ListView1), 0);
  EXPECT_EQ(LabelText(form, "Label4"), "0 von 3 Einträgen");
  // Text set by the program filters just as typed text does.
  form.Edit2.SetText("Ri");
  EXPECT_EQ(ShownColumn(form, 1), (Texts{"bridge.txd"}));
  // The search stays when the list is read anew.
  Press(form.Button2);
  EXPECT_EQ(ShownColumn(form, 1), (Texts{"bridge.txd"}));
  form.Edit2.Clear();
  EXPECT_EQ(LabelText(form, "Label4"), "3 von 3 Einträgen");
}

// The fixture has car.txd with two sectors at Nr. 0, and bridge.txd and tree.dff with one sector
// each at Nr. 1 and Nr. 2.
TEST_F(ContentsWindowTest, AClickOnAHeaderSortsByItsColumnAndASecondTurnsTheOrderRound) {
  form.ShowFor(scene.archive.img);
  sw::test::ClickColumn(form.ListView1, 1);
  EXPECT_EQ(ShownColumn(form, 1), (Texts{"bridge.txd", "car.txd", "tree.dff"}));
  sw::test::ClickColumn(form.ListView1, 1);
  EXPECT_EQ(ShownColumn(form, 1), (Texts{"tree.dff", "car.txd", "bridge.txd"}));
  EXPECT_TRUE(sw::test::SortMark(form.ListView1).descending);
  sw::test::ClickColumn(form.ListView1, 3);
  // A newly clicked column starts ascending although the last one was descending. Equal rows go by
  // Nr., not by the order shown before, in which tree.dff stood ahead of bridge.txd.
  EXPECT_EQ(ShownColumn(form, 0), (Texts{"1", "2", "0"})) << "one sector each, then two";
  sw::test::ClickColumn(form.ListView1, 0);
  EXPECT_EQ(ShownColumn(form, 0), (Texts{"0", "1", "2"}));
  EXPECT_FALSE(sw::test::SortMark(form.ListView1).descending);
}

TEST_F(ContentsWindowTest, TheSelectedEntriesAreExtractedAndAFileInTheWayStaysAsItIs) {
  const fs::path out = scene.MakeFolder("out");
  // The file in the way has content of its own, so that overwriting it would show in the
  // comparison further down.
  sw::test::WriteBytes(out / "car.txd", "mine");
  form.ShowFor(scene.archive.img);
  sw::test::ClickRow(form.ListView1, 0);
  // Shift extends the selection from the row clicked before, 0, through row 2; the click with
  // Control then takes out row 1 alone.
  sw::test::ClickRow(form.ListView1, 2, sw::test::HeldKey::Shift);
  EXPECT_EQ(sw::test::SelectedRows(form.ListView1), (std::vector<int>{0, 1, 2}));
  sw::test::ClickRow(form.ListView1, 1, sw::test::HeldKey::Control);
  EXPECT_EQ(sw::test::SelectedRows(form.ListView1), (std::vector<int>{0, 2}));
  sw::test::PressSelectAll(form.ListView1);
  EXPECT_EQ(sw::test::SelectedRows(form.ListView1), (std::vector<int>{0, 1, 2}));

  // The answer must be ready before the button is pressed, because the press itself opens the
  // folder dialog.
  FileDialogs().Answer(out.string());
  Press(form.Button3);
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(FileDialogs().FolderTitles(), Texts{ExtractFolderTitle()});
  // The error does not stop the run: the two other files are still extracted, and the summary
  // counts only those. The messages are compared in the order they appeared, errors first.
  EXPECT_EQ(Messages().Texts(),
            (Texts{"Es sind 1 Fehler aufgetreten! Dateien: car.txd, ",
                   "Die Fehler im Einzelnen:\ncar.txd: im Zielordner gibt es schon \"car.txd\"; es "
                   "bleibt unverändert",
                   "2 Dateien extrahiert!"}));
  EXPECT_EQ(AllNames(out), (Names{"bridge.txd", "car.txd", "tree.dff"}));
  EXPECT_EQ(sw::test::ReadBytes(out / "car.txd"), "mine");
  // What comes out is the entry's whole sector as the archive holds it: sector 3 for bridge.txd,
  // sector 4 for tree.dff.
  EXPECT_EQ(sw::test::ReadBytes(out / "bridge.txd"), scene.OriginalSlot(3, 1));
  EXPECT_EQ(sw::test::ReadBytes(out / "tree.dff"), scene.OriginalSlot(4, 1));
  EXPECT_EQ(scene.Data(), scene.original) << "the window never writes into the archive";
  // The bar's maximum counts all three selected entries, the failed one included, and its position
  // is back at zero once the run is over.
  EXPECT_EQ(form.ProgressBar1.Max(), 3);
  EXPECT_EQ(form.ProgressBar1.Position(), 0);
  EXPECT_TRUE(form.Button3.Enabled());

  // Nothing selected: the window says so and asks for no folder.
  Messages().Clear();
  // Reading the list anew drops the selection, which is how this test gets to an empty one.
  Press(form.Button2);
  Press(form.Button3);
  EXPECT_EQ(Messages().Texts(), Texts{NothingSelectedMessage()});
  // Still the one worker of the extraction above: the second press made none.
  EXPECT_EQ(form.WorkersMade, 1);
}

TEST_F(ContentsWindowTest, EnterOnAnEntryExtractsItAndEscapeClosesTheWindow) {
  const fs::path out = scene.MakeFolder("out");
  form.ShowFor(scene.archive.img);
  // Keys go to the active window, so the test stops here if the form is not it.
  ASSERT_TRUE(sw::test::IsActive(form));
  form.ListView1.SetItemIndex(1);
  FileDialogs().Answer(out.string());
  sw::test::PressEnter(form.ListView1);
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(Messages().Texts(), Texts{"1 Datei extrahiert!"});
  EXPECT_EQ(AllNames(out), Names{"bridge.txd"});
  // A cancelled folder dialog starts nothing.
  FileDialogs().Answer(std::nullopt);
  sw::test::PressEnter(form.ListView1);
  EXPECT_EQ(form.WorkersMade, 1);

  // The window is brought back to the front first, so that Escape reaches it.
  form.BringToFront();
  ASSERT_TRUE(sw::test::IsActive(form));
  sw::test::PressEscape(form);
  EXPECT_FALSE(form.Visible());
}

TEST_F(ContentsWindowTest, ScreenReadersFindEachFieldAndTheListNamedByItsLabel) {
  form.ShowFor(scene.archive.img);
  EXPECT_EQ(sw::test::AccessibleName(form.Edit1), "IMG-Datei:");
  EXPECT_EQ(sw::test::AccessibleName(form.Edit2), "Suche:");
  // The list takes its name from Label4, the count of entries, so the name changes with the
  // search.
  EXPECT_EQ(sw::test::AccessibleName(form.ListView1), "3 von 3 Einträgen");
  EXPECT_EQ(sw::test::AccessibleName(form.Button2), "Aktualisieren");
  EXPECT_EQ(sw::test::AccessibleName(form.Button3), "Extrahieren ...");
}

TEST_F(ContentsWindowTest, WhatCannotBeShownIsSaidAndTheArchiveIsNeverHeldWhileShown) {
  // A path that does not exist and the archive's directory file given in place of its data file.
  // Each must give exactly one message, an empty list and a disabled extract button.
  for (const std::string& path : {std::string(scene.folder / "fehlt.img"), scene.archive.dir}) {
    SCOPED_TRACE(path);
    Messages().Clear();
    form.ShowFor(path);
    ASSERT_EQ(Messages().Texts().size(), 1U);
    EXPECT_EQ(sw::test::ShownRows(form.ListView1), 0);
    EXPECT_FALSE(form.Button3.Enabled());
  }
  // The messages are cleared in each round, so this is the one of the last path, the directory
  // file.
  EXPECT_EQ(Messages().Texts(),
            Texts{"Datei \"" + scene.archive.dir +
                  "\" ist die Verzeichnisdatei eines Archivs; bitte die IMG-Datei des Archivs "
                  "angeben"});
  // A directory that is no whole records.
  Messages().Clear();
  // Three records of 32 bytes and one byte more make 97, which is no multiple of 32.
  sw::test::WriteBytes(scene.archive.dir, sw::test::ReadBytes(scene.archive.dir) + "x");
  form.ShowFor(scene.archive.img);
  ASSERT_EQ(Messages().Texts().size(), 1U);
  EXPECT_TRUE(sw::test::Contains(Messages().Texts()[0], "ist beschädigt")) << Messages().Texts()[0];

  // Cutting back to 96 bytes restores the three whole records, and the same window shows the
  // archive again after the failure.
  sw::test::WriteBytes(scene.archive.dir, sw::test::ReadBytes(scene.archive.dir).substr(0, 96));
  Messages().Clear();
  form.ShowFor(scene.archive.img);
  ASSERT_EQ(sw::test::ShownRows(form.ListView1), 3);
  // Drawing the rows is part of what is tested: the archive must be free after a repaint too, not
  // just after loading.
  form.ListView1.Repaint();
  // Another program that takes the archive for itself finds it free.
  EXPECT_NO_THROW(platform::HostDisk().Open(scene.archive.dir, platform::OpenMode::HoldExisting));
  EXPECT_NO_THROW(platform::HostDisk().Open(scene.archive.img, platform::OpenMode::HoldExisting));
}

// The main window with the other two, as the program makes them.
class ContentsWithMainWindowTest : public ContentsWindowTest {
 protected:
  // The body runs once all members exist, so the main window can be given the addresses of the
  // other two. Opening mods fills the file list from which the tests select.
  ContentsWithMainWindowTest() {
    main.SetRestoreWindow(&restore);
    main.SetContentsWindow(&form);
    main.Show();
    OpenFolder(main, scene.mods);
  }

  TestForm1 main;
  TestForm2 restore;
};

TEST_F(ContentsWithMainWindowTest, InhaltShowsTheArchiveOfTheMainWindowsField) {
  main.Edit3.SetText(scene.archive.img);
  // The item is looked up by its caption, so the test does not depend on its position in the menu.
  sw::test::Choose(main.MainMenu1, 0, MenuPlace(main.MainMenu1, 0, "Inhalt ..."));
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.Edit1.Text(), scene.archive.img);
  EXPECT_EQ(sw::test::ShownRows(form.ListView1), 3);
  // Empty, it asks with the main window's open dialog.
  main.Edit3.Clear();
  // Prepared before the menu item is chosen, since choosing it opens the dialog at once.
  FileDialogs().Answer(scene.archive.img);
  sw::test::Choose(main.MainMenu1, 0, MenuPlace(main.MainMenu1, 0, "Inhalt ..."));
  EXPECT_EQ(FileDialogs().Filters(), Texts{"IMG Dateien (*.img)|*.img"});
  EXPECT_EQ(form.Edit1.Text(), scene.archive.img);
}

TEST_F(ContentsWithMainWindowTest, TheListIsReadAnewAfterAnImportOrARestoreOfItsArchive) {
  form.ShowFor(scene.archive.img);
  // The state before any run: three entries and no set, so the column for the set is blank
  // throughout.
  EXPECT_EQ(ShownColumn(form, 6), (Texts{"", "", ""}));
  main.Edit3.SetText(scene.archive.img);
  Select(main.FileListBox1, {"car.txd"});
  Press(main.Button2);
  ASSERT_TRUE(WaitForRun(main));
  // Nobody pressed the refresh button here: the end of the main window's run made the contents
  // window read the archive again.
  EXPECT_EQ(ShownColumn(form, 6), (Texts{"ersetzt, Kopie im Satz", "", ""}));
  EXPECT_EQ(LabelText(form, "Label2").rfind("Backup-Satz seit ", 0), 0U);

  main.Backup1.Click();
  restore.Edit1.SetText(scene.dirBackup);
  restore.Edit2.SetText(scene.archive.img);
  Press(restore.Button2);
  ASSERT_TRUE(WaitForRun(restore));
  // The restore takes the set away again, and the column and the line about the set both follow.
  EXPECT_EQ(ShownColumn(form, 6), (Texts{"", "", ""}));
  EXPECT_EQ(LabelText(form, "Label2"), "Kein Backup-Satz neben diesem Archiv");

  // A run on another archive leaves the list as it is, also when this archive has changed.
  sw::test::WriteBytes(scene.archive.dir, sw::test::ReadBytes(scene.archive.dir).substr(0, 64));
  WindowScene other;
  OpenFolder(main, other.mods);
  main.Edit3.SetText(other.archive.img);
  Select(main.FileListBox1, {"car.txd"});
  Press(main.Button2);
  ASSERT_TRUE(WaitForRun(main));
  EXPECT_EQ(sw::test::ShownRows(form.ListView1), 3);
}

TEST_F(ContentsWithMainWindowTest, ClosingTheProgramWaitsForAnExtraction) {
  Gate gate;
  // The gate holds the extraction at its start, so it is certain to be still going when the
  // windows are closed.
  form.HoldRunsAt(gate);
  const fs::path out = scene.MakeFolder("out");
  form.ShowFor(scene.archive.img);
  sw::test::PressSelectAll(form.ListView1);
  FileDialogs().Answer(out.string());
  Press(form.Button3);
  ASSERT_TRUE(form.Running());
  EXPECT_FALSE(form.Button1.Enabled());
  EXPECT_FALSE(form.Button3.Enabled());
  form.Close();  // hides it; the run goes on
  bool closed = false;
  // Close() is called from a posted event and the gate is opened by the next one. The close can
  // therefore finish only if it goes on handling events while it waits for the run.
  main.Post([&] {
    main.Close();
    closed = true;
  });
  main.Post([&] { gate.Open(); });
  EXPECT_TRUE(sw::test::SpinUntil([&] { return closed; }));
  // Checked right after Close() has returned: the run must be over by then, not merely told to
  // stop. The names below show that it wrote all three files although its window was hidden.
  EXPECT_FALSE(form.Running());
  EXPECT_FALSE(main.Visible());
  EXPECT_EQ(AllNames(out), (Names{"bridge.txd", "car.txd", "tree.dff"}));
}

}  // namespace
}  // namespace sw::ui
