// Where the keyboard focus goes: Tab and Shift+Tab run through each window's tab sequence,
// past the controls that are hidden or disabled, and after a run the window the user works in
// is active again with the focus on one of its controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
      // Shown, it has its start button disabled; both paths come before the buttons that use
      // them.
      {"restore window", restore, [] {}, {"Edit1", "Button1", "Edit2", "Button3", "Button4"}},
      {"restore window with both paths",
       restore,
       [&] {
         restore.Edit1.SetText("gta3.dirbak");
         restore.Edit2.SetText("gta3.img");
       },
       {"Edit1", "Button1", "Edit2", "Button3", "Button2", "Button4"}},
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

// How many pixels of a line drawn twice differ clearly, by a quarter of the scale or more in
// some colour: a mark a person can see.
int ClearlyDiffering(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int count = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    for (const unsigned shift : {0U, 8U, 16U}) {
      const int one = static_cast<int>((a[i] >> shift) & 0xFFU);
      const int other = static_cast<int>((b[i] >> shift) & 0xFFU);
      if (std::abs(one - other) >= 64) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// The list that has the keyboard focus marks its current line, selected or not, so that a person
// sees where the keys go: the line looks clearly otherwise than once the focus has left.
TEST(WindowFocus, AListWithTheFocusMarksItsCurrentLineClearly) {
  WindowScene scene;
  TForm1 main;
  main.Show();
  OpenFolder(main, scene.mods);
  main.BringToFront();
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected ? "a selected line" : "a line not selected");
    main.FileListBox1.ClearSelection();
    main.FileListBox1.SetSelected(0, selected);
    for (int tabs = 0; tabs < 10 && FocusedControl(main) != "FileListBox1"; ++tabs) {
      PressTab(main);
    }
    ASSERT_EQ(main.FileListBox1.ItemIndex(), 0);
    const std::vector<std::uint32_t> focused = sw::test::LinePixels(main.FileListBox1, 0);
    PressTab(main);
    ASSERT_NE(FocusedControl(main), "FileListBox1");
    const std::vector<std::uint32_t> left = sw::test::LinePixels(main.FileListBox1, 0);
    ASSERT_EQ(focused.size(), left.size());
    EXPECT_GE(ClearlyDiffering(focused, left), sw::test::Shown(main).clientWidth / 10);
  }
}

// Escape in the restore window does what "Abbrechen" does, wherever the focus is: it hides the
// window, and nothing while a run has the button disabled. The main window has no such button.
TEST(WindowFocus, EscapeInTheRestoreWindowIsItsCancelButton) {
  WindowScene scene;  // a set of nothing but its directory backup file and an empty folder
  sw::test::WriteBytes(scene.dirBackup, sw::test::ReadBytes(scene.archive.dir));
  scene.MakeFolder("gta3_img");
  TestForm1 main;
  TestForm2 restore;
  main.SetRestoreWindow(&restore);
  main.BringToFront();
  sw::test::PressEscape(main);
  EXPECT_TRUE(main.Visible()) << "Escape closed the main window";

  for (const int tabs : {0, 3}) {
    SCOPED_TRACE(tabs);
    main.Backup1Click();
    restore.Edit1.SetText(scene.dirBackup);
    restore.Edit2.SetText(scene.archive.img);
    ASSERT_EQ(FocusedControl(restore), "Edit1");
    for (int i = 0; i < tabs; ++i) {
      PressTab(restore);
    }
    ASSERT_EQ(FocusedControl(restore), tabs == 0 ? "Edit1" : "Button3");
    sw::test::PressEscape(restore);
    EXPECT_FALSE(restore.Visible());
    EXPECT_TRUE(main.Visible());
    main.BringToFront();  // as the system activates the window left, which Qt's offscreen one does
                          // not
  }

  Gate gate;
  restore.HoldRunsAt(gate);
  main.Backup1Click();
  restore.Edit1.SetText(scene.dirBackup);
  restore.Edit2.SetText(scene.archive.img);
  Press(restore.Button2);
  ASSERT_TRUE(restore.Running());
  sw::test::PressEscape(restore);
  EXPECT_TRUE(restore.Visible()) << "Escape hid the window while its run has Abbrechen disabled";
  gate.Open();
  ASSERT_TRUE(WaitForRun(restore));
  EXPECT_EQ(Messages().Texts(), Names{"0 Texturen ersetzt!"});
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
