// An import and a restore running at once in the two windows, each ending on its own.
#include <gtest/gtest.h>

#include "platform/gui/FileListBox.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Screen.h"
#include "tests/ui/WindowScene.h"

namespace sw::ui {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace): the scene's helpers
using sw::test::Contains;
using sw::test::FirstOf;
using sw::test::Messages;
using Texts = std::vector<std::string>;

// Opens a gate when the test ends, also when it ends early, so that no worker waits forever.
struct OpenAtEnd {
  Gate& gate;
  ~OpenAtEnd() { gate.Open(); }
};

// An import in the main window and a restore in the restore window, each held at its start
// until both are going: the windows stay usable meanwhile, and both runs end with their own
// results and summaries.
TEST(ConcurrentRuns, ImportAndRestoreRunAtTheSameTimeWithoutBlockingTheWindows) {
  WindowScene imported;  // gets a backup set first, which the restore then writes back
  WindowScene target;    // the import of the concurrent run goes here

  Gate importGate;
  Gate restoreGate;
  TestForm1 form1;
  TestForm2 form2;
  const OpenAtEnd releaseImport{importGate};
  const OpenAtEnd releaseRestore{restoreGate};
  form1.SetRestoreWindow(&form2);
  form1.Show();

  OpenFolder(form1, imported.mods);
  form1.Edit3.SetText(imported.archive.img);
  Select(form1.FileListBox1, {"car.txd"});
  Press(form1.Button2);
  ASSERT_TRUE(WaitForRun(form1));
  Messages().Clear();

  form1.HoldRunsAt(importGate);
  form2.HoldRunsAt(restoreGate);

  OpenFolder(form1, target.mods);
  form1.Edit3.SetText(target.archive.img);
  Select(form1.FileListBox1, {"tree.dff", "unknown.txd"});
  Press(form1.Button2);

  form1.Backup1.Click();
  form2.Edit1.SetText(imported.dirBackup);
  form2.Edit2.SetText(imported.archive.img);
  Press(form2.Button2);
  ASSERT_TRUE(form1.Running());
  ASSERT_TRUE(form2.Running());

  // Both runs are going; the UI thread handles events and the windows answer.
  bool timerFired = false;
  form1.Post([&] { timerFired = true; });
  EXPECT_TRUE(sw::test::SpinUntil([&] { return timerFired; }));
  form1.ber1.Click();
  EXPECT_TRUE(form1.GroupBox1.Visible());
  Press(form1.Button3);
  // Typing into the archive field during the run does not change the run's archive.
  sw::test::Type(form1.Edit3, "x");
  EXPECT_TRUE(Messages().Texts().empty());

  restoreGate.Open();
  ASSERT_TRUE(WaitForRun(form2));
  EXPECT_TRUE(form1.Running()) << "the import is still held";
  importGate.Open();
  ASSERT_TRUE(WaitForRun(form1));

  EXPECT_EQ(Messages().Texts(),
            (Texts{"1 Texturen ersetzt!", "Es sind 1 Fehler aufgetreten! Dateien: unknown.txd, ",
                   "Die Fehler im Einzelnen:\nunknown.txd: kein Eintrag dieses Namens im Archiv",
                   "1 Texturen ersetzt!",
                   "Die Backups der ersetzten Dateien finden Sie im Ordner \"" +
                       target.backupFolder + "\""}));
  EXPECT_EQ(imported.Data(), imported.original);
  EXPECT_FALSE(fs::exists(imported.backupFolder));
  std::string expected = target.original;
  expected.replace(std::size_t{4} * 2048, target.tree.size(), target.tree);
  EXPECT_EQ(target.Data(), expected);
  EXPECT_EQ(sw::test::ReadBytes(target.backupFolder + "/tree.dff"), target.OriginalSlot(4, 1));
}

}  // namespace
}  // namespace sw::ui
