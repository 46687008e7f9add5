// The list view on Win32: the system's list view in report form with LVS_OWNERDATA, which asks
// its form for each cell it paints (LVN_GETDISPINFO).
#include "platform/gui/ListView.h"

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

#include "platform/gui/win32/Win32Controls.h"

namespace sw::platform {
namespace {

HWND Hwnd(const TListView& list) {
  return win32::Window(list);
}

// Row -1 applies the change to every row at once. Only the bits set in mask change, so a state of
// 0 with a mask clears those bits and leaves the others alone.
void SetRowState(HWND hwnd, int row, UINT state, UINT mask) {
  LVITEMW item{};
  item.stateMask = mask;
  item.state = state;
  SendMessageW(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

TListView::TListView(TWinControl& parent, std::string name, TRect bounds,
                     std::vector<TListColumn> columns)
    : TControl(std::move(name), win32::MakeChild(parent, WC_LISTVIEWW, L"",
                                                 LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                                                 bounds, WS_EX_CLIENTEDGE)) {
  HWND hwnd = Hwnd(*this);
  SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Stays a named local because the column structure holds only a pointer to its text, which
    // must live until the insert message returns.
    std::wstring caption = win32::Widen(columns[i].caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    // The system keeps the first column at its left edge.
    column.fmt = columns[i].alignRight && i > 0 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = win32::Scale(columns[i].width);
    column.pszText = caption.data();
    column.iSubItem = static_cast<int>(i);
    SendMessageW(hwnd, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  NativeControl& native = Native();
  native.onNotify = [this](NMHDR& header) -> LRESULT {
    switch (header.code) {
      case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
        if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
          // A row at or past rows_, or a list without a CellText handler, gets empty text, so
          // CellText is never asked for a row beyond the current count.
          const std::wstring text = CellText && item.iItem < rows_
                                        ? win32::Widen(CellText(item.iItem, item.iSubItem))
                                        : std::wstring();
          // One place of the buffer is kept for the terminator: with cchTextMax 260, at most 259
          // characters are copied and longer text is cut.
          const std::size_t size =
              std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
          std::wmemcpy(item.pszText, text.data(), size);
          item.pszText[size] = L'\0';
        }
        return 0;
      }
      case LVN_COLUMNCLICK:
        if (OnColumnClick) {
          OnColumnClick(reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
        }
        return 0;
      case NM_DBLCLK: {
        // The row is -1 when the double click lands outside the items, which must not activate
        // anything.
        const int row = reinterpret_cast<NMITEMACTIVATE&>(header).iItem;
        if (OnActivate && row >= 0) {
          OnActivate(row);
        }
        return 0;
      }
      default:
        return 0;
    }
  };
  // Enter acts on the focused row, not on the whole selection, so several selected rows still give
  // one OnActivate call.
  native.onEnter = [this] {
    if (OnActivate && ItemIndex() >= 0) {
      OnActivate(ItemIndex());
    }
  };
  // The system's list takes no Ctrl+A of its own.
  native.onKeyDown = [this](WPARAM key) {
    if (key == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
      SelectAll();
      return true;
    }
    return false;
  };
}

TListView::~TListView() = default;

// Starts the list afresh: negative counts become 0, selection and focus are dropped, and the view
// returns to the top.
void TListView::SetRowCount(int rows) {
  HWND hwnd = Hwnd(*this);
  rows_ = std::max(rows, 0);
  // The control keeps selection and focus by row number, so without this the old marks would fall
  // on whatever data now has those numbers.
  SetRowState(hwnd, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessageW(hwnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows_), 0);
  if (rows_ > 0) {
    SendMessageW(hwnd, LVM_ENSUREVISIBLE, 0, FALSE);
  }
  SendMessageW(hwnd, LVM_SETSELECTIONMARK, 0, -1);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Repaints so that the cells are asked for again; the row count, selection and scroll position
// stay.
void TListView::Refresh() {
  InvalidateRect(Hwnd(*this), nullptr, FALSE);
}

int TListView::ItemIndex() const {
  const auto row = static_cast<int>(
      SendMessageW(Hwnd(*this), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  // With no focused row the message returns -1, which passes this test as it is, since rows_ is
  // never negative.
  return row < rows_ ? row : -1;
}

// A row out of range, such as -1, leaves the list with nothing selected or focused.
void TListView::SetItemIndex(int row) {
  HWND hwnd = Hwnd(*this);
  SetRowState(hwnd, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (row < 0 || row >= rows_) {
    return;
  }
  SetRowState(hwnd, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The mark is where a later Shift selection starts from.
  SendMessageW(hwnd, LVM_SETSELECTIONMARK, 0, row);
  SendMessageW(hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// Joins neighbouring selected rows in ascending order: rows 2, 3, 4 and 7 give {2, 4} and {7, 7}.
std::vector<TRowRange> TListView::SelectedRanges() const {
  HWND hwnd = Hwnd(*this);
  std::vector<TRowRange> ranges;
  int row = -1;
  // The search begins after the given row, so starting from -1 includes row 0.
  while ((row = static_cast<int>(
              SendMessageW(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) >= 0 &&
         row < rows_) {
    if (!ranges.empty() && ranges.back().last + 1 == row) {
      ranges.back().last = row;
    } else {
      ranges.push_back({row, row});
    }
  }
  return ranges;
}

int TListView::SelectedCount() const {
  return static_cast<int>(SendMessageW(Hwnd(*this), LVM_GETSELECTEDCOUNT, 0, 0));
}

void TListView::SelectAll() {
  // The focus bit is outside the mask, so ItemIndex stays the same.
  SetRowState(Hwnd(*this), -1, LVIS_SELECTED, LVIS_SELECTED);
}

// A column that matches no header item, such as -1, removes the mark from all of them.
void TListView::SetSortMark(int column, bool descending) {
  HWND header = reinterpret_cast<HWND>(SendMessageW(Hwnd(*this), LVM_GETHEADER, 0, 0));
  const auto count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    // The format is read first because it also holds the caption's alignment, which writing the
    // sort bits alone would lose.
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (i == column) {
      item.fmt |= descending ? HDF_SORTDOWN : HDF_SORTUP;
    }
    SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
}

}  // namespace sw::platform
