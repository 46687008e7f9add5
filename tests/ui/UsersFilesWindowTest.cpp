// Files of the user's own in and around the backup folder, met through both windows: the
// import and the restore a person runs leave every one of them as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/SetRecord.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Screen.h"
#include "tests/ui/WindowScene.h"

namespace sw::ui {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace): the scene's helpers
using sw::test::FileDialogs;
using sw::test::Messages;
using Texts = std::vector<std::string>;

class UsersFilesWindowTest : public ::testing::Test {
 protected:
  UsersFilesWindowTest() {
    form1.SetRestoreWindow(&form2);
    form1.Show();
  }

  // An import of car.txd from the mods folder with backup on, then a restore of its set,
  // both through the windows; the messages of each.
  Texts ImportCarThenRestore() {
    OpenFolder(form1, scene.mods);
    form1.Edit3.SetText(scene.archive.img);
    Select(form1.FileListBox1, {"car.txd"});
    Press(form1.Button2);
    if (!WaitForRun(form1)) {
      ADD_FAILURE() << "the import did not end";
    }
    Texts texts = Messages().Texts();
    form1.Backup1.Click();
    FileDialogs().Answer(scene.dirBackup);
    Press(form2.Button1);
    FileDialogs().Answer(scene.archive.img);
    Press(form2.Button3);
    Press(form2.Button2);
    if (!WaitForRun(form2)) {
      ADD_FAILURE() << "the restore did not end";
    }
    const Texts all = Messages().Texts();
    texts.insert(texts.end(), all.begin() + static_cast<std::ptrdiff_t>(texts.size()), all.end());
    return texts;
  }

  WindowScene scene;
  TestForm1 form1;
  TestForm2 form2;
};

TEST_F(UsersFilesWindowTest, AModOfASlotsLengthKeptInTheBackupFolderIsNeverWrittenBack) {
  // The user unpacked a mod of exactly tree.dff's slot length into a folder named gta3_img.
  scene.MakeFolder("gta3_img");
  const std::string mod = sw::test::Pattern(2048, 41);
  sw::test::WriteBytes(scene.backupFolder + sw::test::Sep() + "tree.dff", mod);

  EXPECT_EQ(ImportCarThenRestore(),
            (Texts{"1 Texturen ersetzt!",
                   "Die Backups der ersetzten Dateien finden Sie im Ordner \"" +
                       scene.backupFolder + "\"",
                   "1 Texturen ersetzt!"}));
  EXPECT_EQ(scene.Data(), scene.original);
  EXPECT_EQ(AllNames(scene.backupFolder), Names{"tree.dff"});
  EXPECT_EQ(sw::test::ReadBytes(scene.backupFolder + sw::test::Sep() + "tree.dff"), mod);
  EXPECT_FALSE(fs::exists(scene.dirBackup));
}

TEST_F(UsersFilesWindowTest, ABackupFolderThatIsALinkToTheUsersFolderKeepsEveryFileOfTheUsers) {
  if (!sw::test::CanMakeLinks()) {
    GTEST_SKIP() << "links cannot be made here";
  }
  const fs::path mine = scene.MakeFolder("mine");
  const std::string file = sw::test::Pattern(2048, 42);
  sw::test::WriteBytes(mine / "tree.dff", file);
  sw::test::MakeLink(mine, scene.backupFolder);

  const Texts texts = ImportCarThenRestore();
  ASSERT_EQ(texts.size(), 3U);
  EXPECT_EQ(texts[0], "1 Texturen ersetzt!");
  EXPECT_EQ(texts[2], "1 Texturen ersetzt!");
  EXPECT_EQ(scene.Data(), scene.original);
  EXPECT_EQ(AllNames(mine), Names{"tree.dff"});
  EXPECT_EQ(sw::test::ReadBytes(mine / "tree.dff"), file);
  EXPECT_FALSE(fs::exists(scene.dirBackup));
}

}  // namespace
}  // namespace sw::ui
