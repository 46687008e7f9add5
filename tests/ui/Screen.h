// The windows as a person meets them: what the screen shows, and clicks and keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ListView.h"
#include "platform/gui/Menu.h"

// The windows as a person meets them, for the GUI tests of every toolkit: what the screen shows,
// read from the toolkit's own windows rather than from the controls' fields, and the clicks and
// keys a person gives. One implementation per toolkit (tests/ui/qt, tests/ui/win32). Lengths are
// in the pixels of a 96-DPI screen, like the controls' bounds.

namespace sw::test {

// Readies the toolkit for tests, before the application object is made (no display needed).
void PrepareToolkit();
// After it is made: windows that tests close do not end the application.
void PrepareApplication(platform::TApplication& app);

// Handles the events that are waiting, and returns.
void HandlePendingEvents();

// One control of a window as it is shown.
struct ShownControl {
  std::string name;
  // The control it lies in; "ClientArea" for the window's client area.
  std::string parent;
  platform::TRect bounds;
  // Its caption or single-line text; empty for controls without one.
  std::string text;
  // The width and height its text takes in its font, and the width it leaves its text.
  int textWidth = 0;
  int textHeight = 0;
  int textRoom = 0;
};

// Every named control of the window, in no particular order.
std::vector<ShownControl> ShownControls(const platform::TForm& form);

struct ShownWindow {
  // The client area below the menu bar.
  int clientWidth = 0;
  int clientHeight = 0;
  // The menu bar, when there is one, lies above the client area and not over it.
  bool menuAboveClient = true;
  // The frame cannot be resized, nor maximized; it can be minimized.
  bool fixedSize = false;
  bool maximizeBox = false;
  bool minimizeBox = false;
  // The frame's centre less the centre of the screen's work area.
  int centreOffsetX = 0;
  int centreOffsetY = 0;
};

ShownWindow Shown(const platform::TForm& form);

// The captions of the menus on the bar, and of the items of one of them.
std::vector<std::string> MenuCaptions(const platform::TMainMenu& bar);
std::vector<std::string> MenuCaptions(const platform::TMainMenu& bar, int menu);
// Chooses item of menu on the bar, by their places, as a person does with the mouse: nothing
// when the item is disabled.
void Choose(const platform::TMainMenu& bar, int menu, int item);

// An item of a menu as its menu shows it.
struct ShownMenuItem {
  bool checked = false;
  bool enabled = false;
};
ShownMenuItem Shown(const platform::TMainMenu& bar, int menu, int item);

std::vector<std::string> MemoLines(const platform::TMemo& memo);
bool ReadOnly(const platform::TMemo& memo);
bool ExtendedSelection(const platform::TListBox& list);

struct ShownBar {
  int min = 0;
  int max = 0;
  int value = 0;
};
ShownBar Shown(const platform::TProgressBar& bar);

struct ShownStatusBar {
  // One simple panel across the bar, not a bar of parts.
  bool simple = false;
  std::string text;
  // The width the text takes in the bar's font, and the width the panel leaves it.
  int textWidth = 0;
  int textRoom = 0;
};
ShownStatusBar Shown(const platform::TStatusBar& bar);

// The text a list shows on a line, and the line's height.
std::string LineText(const platform::TListBox& list, int row);
int LineHeight(const platform::TListBox& list, int row);
// The line as the list draws it now: a colour (0xRRGGBB) per pixel, row after row.
std::vector<std::uint32_t> LinePixels(const platform::TListBox& list, int row);

enum class HeldKey { None, Control, Shift };
// A click of the mouse on a line of the list, with a key held; and a double click.
void ClickLine(const platform::TListBox& list, int row, HeldKey key = HeldKey::None);
void DoubleClickLine(const platform::TListBox& list, int row);

// Files and folders dragged from the system's file manager and dropped in the middle of the
// list, their paths given as the program's 8-bit text, as the toolkit delivers such a drop;
// nothing when the list takes no drops. The events of the drop are handled before it returns.
void DropFiles(const platform::TListBox& list, const std::vector<std::string>& paths);

// A click of the mouse on the button: nothing when it is disabled or hidden.
void Press(const platform::TButton& button);
// A click of the mouse on the check box: its mark turns over; nothing when it is disabled.
void Press(const platform::TCheckBox& box);
// The Enter key in a list.
void PressEnter(const platform::TListBox& list);
// Types text into the field, key by key, at its end.
void Type(const platform::TEdit& edit, const std::string& text);

// A list view as it is shown: its header's captions, its rows, a cell's text as the view reads
// it for the screen (asking the control, as a paint does), and the selected rows.
std::vector<std::string> ColumnCaptions(const platform::TListView& list);
int ShownRows(const platform::TListView& list);
std::string CellText(const platform::TListView& list, int row, int column);
std::vector<int> SelectedRows(const platform::TListView& list);
// The column whose header shows the sort arrow (-1 for none), and whether it points down.
struct ShownSortMark {
  int column = -1;
  bool descending = false;
};
ShownSortMark SortMark(const platform::TListView& list);
// A click on a row (scrolled into view first), with a key held; a double click; a click on a
// column's header; Enter and Ctrl+A in the list.
void ClickRow(const platform::TListView& list, int row, HeldKey key = HeldKey::None);
void DoubleClickRow(const platform::TListView& list, int row);
void ClickColumn(const platform::TListView& list, int column);
void PressEnter(const platform::TListView& list);
void PressSelectAll(const platform::TListView& list);

// The name a screen reader gives the control: its caption, or for a field or a list the label
// that names it.
std::string AccessibleName(const platform::TControl& control);

// Tab, or Shift+Tab, pressed while form is the window in front: to the control that has the
// focus, or to the window when none has.
void PressTab(const platform::TForm& form, bool backwards = false);
// Escape pressed while form is the window in front, to the control that has the focus or to
// the window when none has.
void PressEscape(const platform::TForm& form);
// The name of the control of form that has the keyboard focus; empty when none of them has it.
std::string FocusedControl(const platform::TForm& form);
// Whether form is the program's active window.
bool IsActive(const platform::TForm& form);

}  // namespace sw::test
