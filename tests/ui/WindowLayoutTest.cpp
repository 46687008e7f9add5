// Both windows' layout on the screen: each control's name, bounds and text, uncut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Screen.h"
#include "tests/ui/WindowTables.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/WindowTexts.h"

namespace sw::ui {
namespace {

using sw::test::ShownControl;
using Names = std::vector<std::string>;

// Rows are looked up by name, so neither the order of the table nor the order of the window's
// controls matters. The comparison runs from the table to the window: a control that has no row is
// not reported here.
void ExpectControls(const platform::TForm& window, const sw::test::WindowTable& table) {
  EXPECT_EQ(window.Caption(), table.caption);
  const std::vector<ShownControl> shown = sw::test::ShownControls(window);
  for (const sw::test::ControlRow& expected : table.controls) {
    SCOPED_TRACE(expected.name);
    const auto control = std::find_if(
        shown.begin(), shown.end(), [&](const ShownControl& c) { return c.name == expected.name; });
    // Ends this function when the name is missing, because the lines below dereference the
    // iterator. Only ExpectControls returns; the calling test goes on with its own checks.
    ASSERT_NE(control, shown.end());
    EXPECT_EQ(control->parent, expected.parent);
    EXPECT_EQ(control->bounds, expected.bounds);
    // A null text in the table demands an empty text on the screen, just as "" does. Edit3 (null)
    // and Label2 ("") of the main window therefore both have to show nothing.
    EXPECT_EQ(control->text, expected.text == nullptr ? "" : expected.text);
  }
}

// The room a control leaves for its text, and the text's size in the control's font.
void ExpectTextFits(const platform::TForm& window) {
  for (const ShownControl& control : sw::test::ShownControls(window)) {
    // An empty text cannot be cut off, so controls without text put no demand on their size.
    if (control.text.empty()) {
      continue;
    }
    SCOPED_TRACE(control.name);
    EXPECT_LE(control.textWidth, control.textRoom) << control.text;
    EXPECT_LE(control.textHeight, control.bounds.height) << control.text;
  }
}

TEST(MainWindowLayout, ControlsHaveTheirNamesTextsAndBounds) {
  TForm1 form;
  ExpectControls(form, sw::test::MainWindowTable());
  EXPECT_TRUE(form.CheckBox1.Checked());
  // The info panel starts hidden. Its bounds run from x 304 to 617, while the client area is only
  // 313 wide.
  EXPECT_FALSE(form.GroupBox1.Visible());
  EXPECT_EQ(form.ProgressBar1.Min(), 0);
  EXPECT_EQ(form.ProgressBar1.Max(), 100);
  EXPECT_EQ(form.ProgressBar1.Position(), 0);
  EXPECT_TRUE(sw::test::ExtendedSelection(form.FileListBox1));
  EXPECT_TRUE(sw::test::ReadOnly(form.Memo1));
  // Reads the same range a second time through the test helper instead of the component's own
  // getters, so a difference between the two shows up.
  const sw::test::ShownBar bar = sw::test::Shown(form.ProgressBar1);
  EXPECT_EQ(bar.min, 0);
  EXPECT_EQ(bar.max, 100);
  EXPECT_EQ(bar.value, 0);
  EXPECT_EQ(form.OpenDialog1.Filter().name, "IMG Dateien (*.img)");
  EXPECT_EQ(form.OpenDialog1.Filter().pattern, "*.img");
}

TEST(MainWindowLayout, ClientAreaIsFixedBelowTheMenuAndTheWindowCannotBeMaximized) {
  TForm1 form;
  form.Show();
  const sw::test::ShownWindow window = sw::test::Shown(form);
  EXPECT_EQ(window.clientWidth, sw::test::MainWindowTable().clientWidth);
  // The table's height of 285 includes the status bar, which starts at 266 and is 19 high, but not
  // the menu, which has to lie above the client area.
  EXPECT_EQ(window.clientHeight, sw::test::MainWindowTable().clientHeight);
  EXPECT_TRUE(window.menuAboveClient);
  EXPECT_TRUE(window.fixedSize);
  EXPECT_FALSE(window.maximizeBox);
  EXPECT_TRUE(window.minimizeBox);
}

TEST(MainWindowLayout, MenuHasItsItemsAndTheInfoTextNamesTheProject) {
  TForm1 form;
  EXPECT_EQ(sw::test::MenuCaptions(form.MainMenu1), (Names{"Datei", "?"}));
  // With a menu index the helper gives that menu's items instead of the bar's captions. Their
  // order is part of the check: the test that chooses items by place relies on "Backup ..." being
  // 0 and "Beenden" being 4.
  EXPECT_EQ(sw::test::MenuCaptions(form.MainMenu1, 0),
            (Names{"Backup ...", "Inhalt ...", "Zu große Dateien ans Archivende schreiben",
                   "Dateien ohne Eintrag als neue Einträge anhängen", "Beenden"}));
  EXPECT_EQ(sw::test::MenuCaptions(form.MainMenu1, 1), (Names{"Über ..."}));
  // Every item can be chosen at the start, and none shows a check mark.
  for (int menu = 0; menu < 2; ++menu) {
    // The count comes from the menu itself, so an item added later is covered by this loop without
    // a change here.
    const auto items = static_cast<int>(sw::test::MenuCaptions(form.MainMenu1, menu).size());
    for (int item = 0; item < items; ++item) {
      SCOPED_TRACE(testing::Message() << "menu " << menu << ", item " << item);
      const sw::test::ShownMenuItem shown = sw::test::Shown(form.MainMenu1, menu, item);
      EXPECT_FALSE(shown.checked);
      EXPECT_TRUE(shown.enabled);
    }
  }

  const Names lines = sw::test::MemoLines(form.Memo1);
  ASSERT_EQ(lines.size(), 12);
  EXPECT_EQ(lines[0], "Programm-Version: 1.0 Beta");
  for (const int blank : {1, 2, 4, 6, 8, 9}) {
    EXPECT_TRUE(lines[blank].empty()) << blank;
  }
  for (const auto& [line, start] : {std::pair{3, "programmiert von "}, std::pair{5, "Web-Site:   "},
                                    std::pair{7, "Email:          "}}) {
    // Only the start of the line and the project's name somewhere in it are fixed; the rest of the
    // line may change freely.
    EXPECT_TRUE(lines[line].starts_with(start)) << line;
    EXPECT_NE(lines[line].find("Sektorwerk"), std::string::npos) << line;
  }
  EXPECT_EQ(lines[10], "Die Benutzung dieser Software ist auf eigene Gefahr!");
  EXPECT_EQ(lines[11], "Ich hafte nicht für Datenverluste oder andere Schäden.");
  const sw::test::ShownStatusBar status = sw::test::Shown(form.StatusBar1);
  EXPECT_TRUE(status.simple);
  EXPECT_NE(status.text.find("Sektorwerk"), std::string::npos);
}

// Each item of the menu, chosen by its place as a person does, does its own thing.
TEST(MainWindowLayout, EachMenuItemDoesItsOwnThing) {
  TForm1 form;
  TForm2 restore;
  TForm3 contents;
  // The main window opens the two windows it is given here, so the test can watch its own objects
  // to see what a menu choice did.
  form.SetRestoreWindow(&restore);
  form.SetContentsWindow(&contents);
  form.Show();
  sw::test::Choose(form.MainMenu1, 1, 0);
  EXPECT_TRUE(form.GroupBox1.Visible()) << "Über ...";
  // Looks at the window that was not asked for, to catch an item wired to its neighbour's handler.
  EXPECT_FALSE(restore.Visible());
  sw::test::Choose(form.MainMenu1, 0, 0);
  EXPECT_TRUE(restore.Visible()) << "Backup ...";
  EXPECT_TRUE(form.Visible());
  EXPECT_FALSE(sw::test::Shown(form.MainMenu1, 0, 0).checked) << "Backup ... takes no mark";
  // Without an archive in the main window's field it asks for one; cancelled, nothing shows.
  sw::test::FileDialogs().Clear();
  // The cancelled answer has to be queued before the item is chosen, because the dialog is asked
  // for while the choice is being handled.
  sw::test::FileDialogs().Answer(std::nullopt);
  sw::test::Choose(form.MainMenu1, 0, 1);
  // Comparing the whole list also proves that exactly one dialog was asked for. Each entry joins
  // the filter's name and pattern with a bar.
  EXPECT_EQ(sw::test::FileDialogs().Filters(), Names{"IMG Dateien (*.img)|*.img"}) << "Inhalt ...";
  EXPECT_FALSE(contents.Visible());
  // Each switch turns its own mark on and off, and the window reads what the menu shows.
  for (const auto& [place, item] :
       {std::pair{2, &form.Archivende1}, std::pair{3, &form.NeueEintraege1}}) {
    SCOPED_TRACE(place);
    // Three choices show on, off and on again, and leave the switch on for the check after the
    // loop.
    for (const bool checked : {true, false, true}) {
      sw::test::Choose(form.MainMenu1, 0, place);
      EXPECT_EQ(sw::test::Shown(form.MainMenu1, 0, place).checked, checked);
      EXPECT_EQ(item->Checked(), checked);
    }
  }
  // The first switch must still be on after the second was worked, so the two are independent and
  // not alternatives of one group.
  EXPECT_TRUE(form.Archivende1.Checked() && form.NeueEintraege1.Checked());
  EXPECT_TRUE(form.Visible());
  // Comes last because it closes the main window that the earlier steps need; the line before
  // shows that none of them had closed it.
  sw::test::Choose(form.MainMenu1, 0, 4);
  EXPECT_FALSE(form.Visible()) << "Beenden";
}

TEST(RestoreWindowLayout, ControlsHaveTheirNamesTextsAndBounds) {
  TForm2 form;
  ExpectControls(form, sw::test::RestoreWindowTable());
  const sw::test::ShownWindow window = sw::test::Shown(form);
  EXPECT_EQ(window.clientWidth, sw::test::RestoreWindowTable().clientWidth);
  EXPECT_EQ(window.clientHeight, sw::test::RestoreWindowTable().clientHeight);
  EXPECT_TRUE(window.fixedSize);
  EXPECT_FALSE(window.maximizeBox);
  // The window is never shown in this test, so its size is read from a hidden window, and making
  // it must not bring it up.
  EXPECT_FALSE(form.Visible());
  // This list is hidden and also lies outside the window: its top is at 160, while the client area
  // is 158 high.
  EXPECT_FALSE(form.FileListBox1.Visible());
  EXPECT_FALSE(sw::test::ExtendedSelection(form.FileListBox1));
  EXPECT_EQ(form.ProgressBar1.Max(), 100);
  // The two dialogs ask for different files: the first for the directory backup, the second for
  // the archive to restore.
  EXPECT_EQ(form.OpenDialog1.Filter().name, "IMG BackupFile (*.dirbak)");
  EXPECT_EQ(form.OpenDialog1.Filter().pattern, "*.dirbak");
  EXPECT_EQ(form.OpenDialog2.Filter().name, "GTA3 IMG File (*.img)");
  EXPECT_EQ(form.OpenDialog2.Filter().pattern, "*.img");
}

TEST(ContentsWindowLayout, ControlsHaveTheirNamesTextsAndBounds) {
  TForm3 form;
  ExpectControls(form, sw::test::ContentsWindowTable());
  const sw::test::ShownWindow window = sw::test::Shown(form);
  EXPECT_EQ(window.clientWidth, sw::test::ContentsWindowTable().clientWidth);
  EXPECT_EQ(window.clientHeight, sw::test::ContentsWindowTable().clientHeight);
  EXPECT_TRUE(window.fixedSize);
  EXPECT_FALSE(window.maximizeBox);
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(sw::test::ColumnCaptions(form.ListView1),
            (Names{"Nr.", "Name", "Start", "Sektoren", "Größe", "Hinweis", "Sicherung"}));
  // An empty list agrees with the "0 von 0 Einträgen" that the table expects in Label4.
  EXPECT_EQ(sw::test::ShownRows(form.ListView1), 0);
  EXPECT_FALSE(form.Button3.Enabled()) << "nothing to extract yet";
  EXPECT_EQ(form.OpenDialog1.Filter().name, "IMG Dateien (*.img)");
  EXPECT_EQ(form.OpenDialog1.Filter().pattern, "*.img");
}

TEST(WindowLayout, NoTextIsCutOffAtTheGivenBounds) {
  TForm1 form1;
  TForm2 form2;
  TForm3 form3;
  form1.Show();
  form1.ber1Click();  // the info panel too
  form2.Show();
  form3.Show();
  ExpectTextFits(form1);
  ExpectTextFits(form2);
  ExpectTextFits(form3);
  // The status bar's texts: the credit line, and what it says while a close waits.
  for (const std::string& text : {CreditLine(), CloseWaitsText()}) {
    // The layout table expects no text from the status bar as a control, and ExpectTextFits skips
    // empty texts, so its two messages are set and measured here one after the other.
    form1.StatusBar1.SetSimpleText(text);
    const sw::test::ShownStatusBar status = sw::test::Shown(form1.StatusBar1);
    EXPECT_EQ(status.text, text);
    EXPECT_LE(status.textWidth, status.textRoom) << text;
  }
  const platform::TRect longest = form2.Label2.Bounds();
  // By the table this is 8 + 206 = 214, within a client width of 246.
  EXPECT_LE(longest.left + longest.width, sw::test::Shown(form2).clientWidth)
      << "the label stays inside its window";
}

TEST(WindowLayout, EveryWindowIsCentredOnTheScreenAtItsFinalSize) {
  TForm1 form1;
  TForm2 form2;
  TForm3 form3;
  // The casts give the three pointers one common type, which the braced list needs for its element
  // type to be deduced.
  for (platform::TForm* form :
       {static_cast<platform::TForm*>(&form1), static_cast<platform::TForm*>(&form2),
        static_cast<platform::TForm*>(&form3)}) {
    SCOPED_TRACE(form->Name());
    form->Show();
    const sw::test::ShownWindow window = sw::test::Shown(*form);
    // One unit of offset is allowed because an odd remainder cannot be halved: 313 on a width of
    // 1024 leaves 711, which splits into 355 and 356.
    EXPECT_LE(std::abs(window.centreOffsetX), 1) << window.centreOffsetX;
    EXPECT_LE(std::abs(window.centreOffsetY), 1) << window.centreOffsetY;
  }
}

}  // namespace
}  // namespace sw::ui
