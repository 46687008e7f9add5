// The list view as a person meets it on either toolkit: a million rows of which only those on
// screen are asked for, the selection of a file list, Enter, a double click and the header, the
// label that names it for a screen reader, and the window's cancel button that Escape presses.
#include "platform/gui/ListView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/gui/Controls.h"
#include "tests/ui/Screen.h"

namespace sw::platform {
namespace {

using Rows = std::vector<int>;
using Texts = std::vector<std::string>;

// The list's callbacks write what they are given into the fields below, and the tests act on the
// controls and then read those fields. GoogleTest builds a new fixture for each test, so the
// records start empty.
class ListViewTest : public ::testing::Test {
 protected:
  ListViewTest() {
    // The text is computed from the row number, so a million rows need no storage, and asked notes
    // every row the list wanted.
    list.CellText = [this](int row, int column) {
      asked.insert(row);
      return column == 0 ? std::to_string(row) : "name" + std::to_string(row) + ".txd";
    };
    list.OnActivate = [this](int row) { activated.push_back(row); };
    list.OnColumnClick = [this](int column) { clicked.push_back(column); };
    label.Names(list);
    form.SetCancelButton(&close);
    close.OnClick = [this] { ++closes; };
    form.SetTabOrder({&list, &close});
  }

  TForm form{"Form", "Liste", 320, 240};
  TLabel label{form, "Label1", {8, 8, 120, 13}, "Einträge:"};
  TListView list{form,
                 "ListView1",
                 {8, 24, 304, 170},
                 {{"Nr.", 60, true}, {"Name", 150, false}, {"Größe", 70, true}}};
  TButton close{form, "Button1", {237, 204, 75, 25}, "Schließen"};
  // A set is sorted, so its first and last elements are the lowest and highest row asked for.
  std::set<int> asked;
  Rows activated;
  std::vector<int> clicked;
  int closes = 0;
};

TEST_F(ListViewTest, AMillionRowsAskForNoMoreThanTheRowsOnScreen) {
  list.SetRowCount(1000000);
  form.Show();
  // Painting may wait for the event loop, so the events are handled before asked is examined.
  list.Repaint();
  sw::test::HandlePendingEvents();
  ASSERT_FALSE(asked.empty()) << "the rows on screen were painted";
  EXPECT_EQ(*asked.begin(), 0);
  // The list is 170 high, so 60 rows would fit only if each were less than 3 high.
  EXPECT_LT(*asked.rbegin(), 60) << "only the rows that fit the list";
  EXPECT_EQ(sw::test::ShownRows(list), 1000000);
  EXPECT_EQ(sw::test::ColumnCaptions(list), (Texts{"Nr.", "Name", "Größe"}));
  // A row far below is asked for when it is read, as a screen reader reads it.
  EXPECT_EQ(sw::test::CellText(list, 999999, 1), "name999999.txd");
  // The highest row asked for was below 60 until now, so only the read above can have added this
  // one.
  EXPECT_EQ(asked.count(999999), 1U);
}

TEST_F(ListViewTest, RowsAreSelectedAsInAFileListAndANewCountSelectsNone) {
  list.SetRowCount(30);
  form.Show();
  // This click sets the start of the range: Shift on row 5 then selects 2 to 5, and Control on row
  // 3 takes that row out and splits the range in two.
  sw::test::ClickRow(list, 2);
  EXPECT_EQ(sw::test::SelectedRows(list), (Rows{2}));
  sw::test::ClickRow(list, 5, sw::test::HeldKey::Shift);
  EXPECT_EQ(sw::test::SelectedRows(list), (Rows{2, 3, 4, 5}));
  sw::test::ClickRow(list, 3, sw::test::HeldKey::Control);
  EXPECT_EQ(sw::test::SelectedRows(list), (Rows{2, 4, 5}));
  sw::test::ClickRow(list, 25, sw::test::HeldKey::Control);
  // Both ends of a range belong to it, so {4, 5} is two rows and the count is 1 + 2 + 1 = 4. The
  // item index follows the last row clicked.
  EXPECT_EQ(list.SelectedRanges(), (std::vector<TRowRange>{{2, 2}, {4, 5}, {25, 25}}));
  EXPECT_EQ(list.SelectedCount(), 4);
  EXPECT_EQ(list.ItemIndex(), 25);

  sw::test::PressSelectAll(list);
  EXPECT_EQ(list.SelectedRanges(), (std::vector<TRowRange>{{0, 29}}));
  EXPECT_EQ(sw::test::SelectedRows(list).size(), 30U);

  // Rows 0 to 9 were selected and still exist, yet the new count clears them too.
  list.SetRowCount(10);
  EXPECT_TRUE(sw::test::SelectedRows(list).empty());
  EXPECT_EQ(list.SelectedCount(), 0);
  list.SetItemIndex(7);
  EXPECT_EQ(sw::test::SelectedRows(list), (Rows{7}));
  EXPECT_EQ(list.ItemIndex(), 7);
}

TEST_F(ListViewTest, EnterAndADoubleClickOpenARowAndAHeaderClickTellsItsColumn) {
  list.SetRowCount(30);
  form.Show();
  sw::test::ClickRow(list, 4);
  sw::test::PressEnter(list);
  sw::test::DoubleClickRow(list, 6);
  // The plain click on row 4 opened nothing, so the 4 comes from Enter alone, and the double click
  // reports row 6 just once.
  EXPECT_EQ(activated, (Rows{4, 6}));
  sw::test::ClickColumn(list, 1);
  sw::test::ClickColumn(list, 2);
  EXPECT_EQ(clicked, (std::vector<int>{1, 2}));

  list.SetSortMark(1, true);
  EXPECT_EQ(sw::test::SortMark(list).column, 1);
  EXPECT_TRUE(sw::test::SortMark(list).descending);
  list.SetSortMark(2, false);
  EXPECT_EQ(sw::test::SortMark(list).column, 2);
  EXPECT_FALSE(sw::test::SortMark(list).descending);
  // Column -1 takes the mark off every column.
  list.SetSortMark(-1, false);
  EXPECT_EQ(sw::test::SortMark(list).column, -1);
}

TEST_F(ListViewTest, TheLabelNamesTheListForAScreenReaderAlsoAfterItsTextChanges) {
  EXPECT_EQ(sw::test::AccessibleName(list), "Einträge:");
  // The label was tied to the list in the constructor, so a name copied at that moment would now
  // be out of date.
  label.SetCaption("3 von 9 Einträgen");
  EXPECT_EQ(sw::test::AccessibleName(list), "3 von 9 Einträgen");
  EXPECT_EQ(sw::test::AccessibleName(close), "Schließen");
}

TEST_F(ListViewTest, EscapePressesTheCancelButtonUnlessItIsDisabled) {
  list.SetRowCount(3);
  form.BringToFront();
  // Without this check, an Escape that did nothing could be blamed on the button when the window
  // was merely inactive.
  ASSERT_TRUE(sw::test::IsActive(form));
  sw::test::PressEscape(form);
  EXPECT_EQ(closes, 1);
  close.SetEnabled(false);
  sw::test::PressEscape(form);
  // Still 1 from the first press: the second adds nothing while the button is disabled.
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace sw::platform
