// The list of rows in columns that holds no row: it asks for the texts of the rows it paints.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Controls.h"

namespace sw::platform {

// A column of a list view: its header's caption and its width (in the pixels of a 96-DPI
// screen, like the bounds), and whether its texts stand at its right edge (numbers).
struct TListColumn {
  std::string caption;
  int width = 0;
  bool alignRight = false;
};

// Rows first to last of a selection, both included.
struct TRowRange {
  int first = 0;
  int last = 0;
  friend bool operator==(const TRowRange&, const TRowRange&) = default;
};

// A list of rows in columns under a header (Qt: an item view over a model; Win32: the system's
// list view in report form, LVS_OWNERDATA). It holds no row: it asks CellText for the texts of
// the rows it paints, when it paints them, so that a list of a million rows costs what the
// rows on screen cost. Rows are selected as in a file list: a click selects one, Shift a range,
// Ctrl one more or less, Ctrl+A all. Enter and a double click on a row call OnActivate, a click
// on a column's header OnColumnClick. A text cut short at its column's edge shows whole when the
// mouse points at it. Tab leaves the list for the next control.
class TListView : public TControl {
 public:
  TListView(TWinControl& parent, std::string name, TRect bounds, std::vector<TListColumn> columns);
  ~TListView() override;

  // The text of a cell; asked on the UI thread for rows below RowCount(). It must not raise.
  std::function<std::string(int row, int column)> CellText;

  // How many rows the list has. Setting it shows the list from its top, with no row selected,
  // and asks for the rows anew.
  int RowCount() const noexcept { return rows_; }
  void SetRowCount(int rows);
  // The texts changed, the count did not: the rows shown are asked for anew.
  void Refresh();

  // The row with the caret (-1 for none); setting it selects that row alone and scrolls it into
  // view.
  int ItemIndex() const;
  void SetItemIndex(int row);
  // The selected rows, in order, as ranges apart from each other.
  std::vector<TRowRange> SelectedRanges() const;
  int SelectedCount() const;
  void SelectAll();

  // The arrow in a column's header that says the rows are sorted by it, drawn for either order
  // as the toolkit draws it; column -1 shows none.
  void SetSortMark(int column, bool descending);

  // A row opened by Enter or a double click.
  std::function<void(int row)> OnActivate;
  // A click on a column's header.
  std::function<void(int column)> OnColumnClick;

 private:
  int rows_ = 0;
};

}  // namespace sw::platform
