// Where the keyboard focus goes: Tab and Shift+Tab run through each window's tab sequence,
// past the controls that are hidden or disabled, and after a run the window the user works in
// is active again with the focus on one of its controls.
#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Screen.h"
#include "tests/ui/WindowScene.h"

namespace sw::ui {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace): the scene's helpers
using sw::test::FocusedControl;
using sw::test::IsActive;
using sw::test::Messages;
using sw::test::PressTab;

// From the first control of sequence, one Tab after the other runs through it and back to its
// start; Shift+Tab the other way round.
void ExpectTabWalk(platform::TForm& form, const Names& sequence) {
  form.BringToFront();
  ASSERT_EQ(FocusedControl(form), sequence.front());
  Names forward;
  Names backward;
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    PressTab(form);
    forward.push_back(FocusedControl(form));
  }
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    PressTab(form, true);
    backward.push_back(FocusedControl(form));
  }
  Names wantedForward(sequence.begin() + 1, sequence.end());
  wantedForward.push_back(sequence.front());
  EXPECT_EQ(forward, wantedForward);
  EXPECT_EQ(backward, Names(sequence.rbegin(), sequence.rend()));
}

TEST(WindowFocus, TabAndShiftTabRunThroughEachWindowsTabSequence) {
  WindowScene scene;
  TForm1 main;
  TForm2 restore;
  TForm3 contents;
  struct Case {
    const char* what;
    platform::TForm& form;
    std::function<void()> arrange;
    Names sequence;
  };
  const Case cases[] = {
      {"main window",
       main,
       [] {},
       {"Button1", "Button2", "Edit3", "DriveComboBox1", "DirectoryListBox1", "FileListBox1",
        "CheckBox1"}},
      {"main window with the info panel",
       main,
       [&] { main.ber1Click(); },
       {"Button1", "Button2", "Edit3", "DriveComboBox1", "DirectoryListBox1", "FileListBox1",
        "Button3", "Memo1", "CheckBox1"}},
      // Shown, it has its start button disabled.
      {"restore window", restore, [] {}, {"Edit1", "Button1", "Edit2", "Button3", "Button4"}},
      {"restore window with both paths",
       restore,
       [&] {
         restore.Edit1.SetText("gta3.dirbak");
         restore.Edit2.SetText("gta3.img");
       },
       {"Edit1", "Button1", "Button2", "Edit2", "Button3", "Button4"}},
      // Without an archive it has nothing to extract.
      {"contents window",
       contents,
       [] {},
       {"Edit1", "Button1", "Button2", "Edit2", "ListView1", "Button4"}},
      {"contents window with an archive",
       contents,
       [&] { contents.ShowFor(scene.archive.img); },
       {"Edit1", "Button1", "Button2", "Edit2", "ListView1", "Button3", "Button4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    ExpectTabWalk(c.form, c.sequence);
  }
}

// The windows of a scene, the main window in front; the restore window's set holds nothing but
// its directory backup file and an empty backup folder, so that a restore runs through at once.
class FocusAfterRunTest : public ::testing::Test {
 protected:
  FocusAfterRunTest() {
    sw::test::WriteBytes(scene.dirBackup, sw::test::ReadBytes(scene.archive.dir));
    scene.MakeFolder("gta3_img");
    form1.SetRestoreWindow(&form2);
    form1.BringToFront();
  }

  void StartRestore() {
    form1.Backup1.Click();
    form2.Edit1.SetText(scene.dirBackup);
    form2.Edit2.SetText(scene.archive.img);
    Press(form2.Button2);
  }

  WindowScene scene;
  TestForm1 form1;
  TestForm2 form2;
};

TEST_F(FocusAfterRunTest, AfterAnImportTheMainWindowHasTheFocus) {
  form1.Edit3.SetText(scene.archive.img);
  Press(form1.Button2);
  ASSERT_TRUE(WaitForRun(form1));
  EXPECT_TRUE(IsActive(form1));
  EXPECT_NE(FocusedControl(form1), "");
}

TEST_F(FocusAfterRunTest, AfterARestoreItsWindowHasTheFocus) {
  StartRestore();
  ASSERT_TRUE(WaitForRun(form2));
  ASSERT_EQ(Messages().Texts(), Names{"0 Texturen ersetzt!"});
  EXPECT_TRUE(IsActive(form2));
  EXPECT_NE(FocusedControl(form2), "");
}

TEST_F(FocusAfterRunTest, AfterARestoreWhoseWindowWasHiddenTheMainWindowHasTheFocus) {
  Gate gate;
  form2.HoldRunsAt(gate);
  StartRestore();
  form2.Close();  // its close box hides it; the run goes on
  gate.Open();
  ASSERT_TRUE(WaitForRun(form2));
  EXPECT_FALSE(form2.Visible());
  EXPECT_TRUE(IsActive(form1));
  EXPECT_NE(FocusedControl(form1), "");
}

}  // namespace
}  // namespace sw::ui
