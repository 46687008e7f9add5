// Files and folders dropped on the main window's file list, and the imports that follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Screen.h"
#include "tests/ui/WindowScene.h"

namespace sw::ui {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace): the scene's helpers
using sw::test::Messages;

using Texts = std::vector<std::string>;

// The window starts in the scene's folder, away from the mods. A second mods folder, "more",
// holds a car.txd of its own and a tree.dff.
class MainWindowDropTest : public ::testing::Test {
 protected:
  MainWindowDropTest() {
    sw::test::WriteBytes(more / "car.txd", moreCar);
    sw::test::WriteBytes(more / "tree.dff", moreTree);
    form.Show();
    OpenFolder(form, scene.folder.Path());
  }

  // A file of a folder of the scene, as the program's 8-bit text.
  std::string In(const std::string& folder, const std::string& name) const {
    return scene.folder / (folder + sw::test::Sep() + name);
  }

  void Drop(const Names& paths) { sw::test::DropFiles(form.FileListBox1, paths); }

  // The drop line as the window shows it.
  sw::test::ShownControl ShownLine() const {
    for (const sw::test::ShownControl& control : sw::test::ShownControls(form)) {
      if (control.name == "Label2") {
        return control;
      }
    }
    ADD_FAILURE() << "no Label2";
    return {};
  }

  WindowScene scene;
  TestForm1 form;
  fs::path more = scene.MakeFolder("more");
  std::string moreCar = sw::test::Pattern(4000, 9);
  std::string moreTree = "more tree";
};

TEST_F(MainWindowDropTest, ADroppedFolderIsOpenedAsIfWalkedTo) {
  Drop({scene.folder / "mods"});
  EXPECT_EQ(form.DirectoryListBox1.Directory(), scene.mods);
  EXPECT_EQ(form.FileListBox1.Folder(), scene.mods);
  EXPECT_EQ(form.FileListBox1.Names(), (Names{"bridge.txd", "car.txd", "tree.dff", "unknown.txd"}));
  EXPECT_TRUE(form.FileListBox1.SelectedNames().empty());
  EXPECT_GE(form.DriveComboBox1.ItemIndex(), 0) << "the drive box shows the folder's volume";
  EXPECT_FALSE(form.Label2.Visible());
  EXPECT_TRUE(Messages().Texts().empty());
}

// The names are handed on as the system gave them, a byte that is no UTF-8 too.
TEST_F(MainWindowDropTest, DroppedFilesOfOneFolderAreSelectedThereAndNoOthers) {
  scene.Input("b\xe4r.txd", "bear");
  for (const Names& names : {Names{"tree.dff", "car.txd"}, Names{"b\xe4r.txd"}}) {
    SCOPED_TRACE(names.front());
    OpenFolder(form, scene.folder.Path());
    Names paths;
    for (const std::string& name : names) {
      paths.push_back(In("mods", name));
    }
    Drop(paths);
    EXPECT_EQ(form.DirectoryListBox1.Directory(), scene.mods);
    Names selected = names;
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(form.FileListBox1.SelectedNames(), selected);
    EXPECT_TRUE(form.FileListBox1.SelectedFiles().empty()) << "each is read from the folder";
    EXPECT_FALSE(form.Label2.Visible());
  }
  EXPECT_TRUE(Messages().Texts().empty());
}

// more/car.txd is left out for mods/car.txd, given after it; tree.dff comes from more.
TEST_F(MainWindowDropTest, FilesOfSeveralFoldersAreListedByNameAndEachImportedFromItsOwn) {
  Drop({scene.folder / "more", In("mods", "car.txd")});
  EXPECT_EQ(form.FileListBox1.Names(), (Names{"car.txd", "tree.dff"}));
  EXPECT_EQ(form.FileListBox1.SelectedNames(), (Names{"car.txd", "tree.dff"}));
  EXPECT_EQ(form.DirectoryListBox1.Directory(), scene.folder.Path()) << "the folder list stays";

  // The line above the list names the folders.
  ASSERT_TRUE(form.Label2.Visible());
  const sw::test::ShownControl line = ShownLine();
  EXPECT_EQ(line.text, "Aus 2 Ordnern: more, mods");
  EXPECT_LE(line.textWidth, line.textRoom);
  EXPECT_LE(line.textHeight, line.bounds.height);

  form.Edit3.SetText(scene.archive.img);
  Press(form.Button2);
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(Messages().Texts(), (Texts{"2 Texturen ersetzt!",
                                       "Die Backups der ersetzten Dateien finden Sie im Ordner \"" +
                                           scene.backupFolder + "\""}));
  const std::string data = scene.Data();
  EXPECT_EQ(data.substr(2048, scene.car.size()), scene.car);
  EXPECT_EQ(data.substr(std::size_t{4} * 2048, moreTree.size()), moreTree);
  EXPECT_TRUE(form.Label2.Visible()) << "the list keeps what was dropped";
}

TEST_F(MainWindowDropTest, ALineOfFoldersTooLongForTheListIsCutAtItsEnd) {
  Names folders;
  for (const char* name : {"Fahrzeuge-Texturen", "Fahrzeuge-Modelle", "Gebaeude-Texturen"}) {
    sw::test::WriteBytes(scene.MakeFolder(name) / (std::string(name) + ".txd"), name);
    folders.push_back(scene.folder / name);
  }
  Drop(folders);
  ASSERT_EQ(form.FileListBox1.Names().size(), 3U);
  const sw::test::ShownControl line = ShownLine();
  const std::string full =
      "Aus 3 Ordnern: Fahrzeuge-Texturen, Fahrzeuge-Modelle, Gebaeude-Texturen";
  const std::string mark = "\xe2\x80\xa6";  // "…"
  ASSERT_TRUE(line.text.ends_with(mark)) << line.text;
  const std::string kept = line.text.substr(0, line.text.size() - mark.size());
  EXPECT_TRUE(full.starts_with(kept)) << line.text;
  EXPECT_GE(kept.size(), std::string("Aus 3 Ordnern: Fahrzeuge").size()) << "as much as fits";
  EXPECT_LE(line.textWidth, line.textRoom);
  EXPECT_LE(line.textHeight, line.bounds.height);
  const platform::TRect list = form.FileListBox1.Bounds();
  EXPECT_EQ(line.bounds.left, list.left);
  EXPECT_EQ(line.bounds.width, list.width);
  EXPECT_EQ(line.bounds.top + line.bounds.height, list.top) << "right above the list";
}

// Walking the folder trio shows a folder again, read from as before.
TEST_F(MainWindowDropTest, WalkingAwayFromDroppedFilesShowsAFolderAgainWithoutTheLine) {
  const struct {
    const char* how;
    std::function<void()> walk;
  } ways[] = {
      {"the drive box", [&] { form.DriveComboBox1.ChooseDrive(form.DriveComboBox1.ItemIndex()); }},
      {"the folder list", [&] { OpenFolder(form, more); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    Drop({scene.folder / "more", In("mods", "car.txd")});
    ASSERT_TRUE(form.Label2.Visible());
    way.walk();
    EXPECT_FALSE(form.Label2.Visible());
    EXPECT_EQ(form.FileListBox1.Folder(), form.DirectoryListBox1.Directory());
    EXPECT_TRUE(form.FileListBox1.SelectedFiles().empty());
  }
  // car.txd now comes from more, the folder shown, and no more from mods.
  Select(form.FileListBox1, {"car.txd"});
  form.Edit3.SetText(scene.archive.img);
  Press(form.Button2);
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(scene.Data().substr(2048, moreCar.size()), moreCar);
}

TEST_F(MainWindowDropTest, ADropOfNothingThatCanBeReadSaysSoAndChangesNothing) {
  scene.MakeFolder("empty");
  scene.MakeFolder("empty2");
  OpenFolder(form, scene.mods);
  Select(form.FileListBox1, {"car.txd"});
  for (const Names& paths :
       {Names{In("mods", "fehlt.txd")}, Names{scene.folder / "fehlt", In("fehlt", "car.txd")},
        Names{scene.folder / "empty", scene.folder / "empty2"}}) {
    SCOPED_TRACE(paths.front());
    Messages().Clear();
    Drop(paths);
    EXPECT_EQ(Messages().Texts(),
              Texts{"Unter dem Abgelegten ist keine vorhandene Datei und kein lesbarer Ordner mit "
                    "Dateien; die Auswahl bleibt, wie sie war."});
    EXPECT_EQ(form.FileListBox1.Folder(), scene.mods);
    EXPECT_EQ(form.FileListBox1.SelectedNames(), Names{"car.txd"});
    EXPECT_FALSE(form.Label2.Visible());
  }
}

// A run takes its inputs when it starts: a drop meanwhile picks for the next one.
TEST_F(MainWindowDropTest, ADropDuringARunPicksForTheNextRun) {
  Gate gate;
  form.HoldRunsAt(gate);
  OpenFolder(form, scene.mods);
  Select(form.FileListBox1, {"car.txd"});
  form.Edit3.SetText(scene.archive.img);
  Press(form.Button2);
  ASSERT_TRUE(form.Running());
  Drop({In("more", "car.txd")});
  EXPECT_EQ(form.FileListBox1.Folder(), more);
  EXPECT_EQ(form.FileListBox1.SelectedNames(), Names{"car.txd"});
  gate.Open();
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(scene.Data().substr(2048, scene.car.size()), scene.car);
}

}  // namespace
}  // namespace sw::ui
