// The list view on Qt: a table view over a model that asks the control for each cell it shows.
#include "platform/gui/ListView.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

#include "platform/gui/MessageBox.h"
#include "platform/gui/qt/QtControls.h"
#include "platform/gui/qt/Text.h"

namespace sw::platform {
namespace {

// The rows of a list view: as many as it says, each cell's text asked for when the view shows
// it; nothing is kept.
class RowModel : public QAbstractTableModel {
 public:
  // Keeps a reference to the list and reads its row count and CellText anew on each request, so
  // the list has to be there whenever the view asks.
  RowModel(QObject* parent, const TListView& list, std::vector<TListColumn> columns)
      : QAbstractTableModel(parent), list_(list), columns_(std::move(columns)) {}

  int rowCount(const QModelIndex& parent) const override {
    // A table's cells have no children, so a valid parent gets no rows.
    return parent.isValid() ? 0 : list_.RowCount();
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // An index from before the list shrank may lie past its end; it gets no data, and CellText is
    // not called for it.
    if (!index.isValid() || index.row() >= list_.RowCount()) {
      return {};
    }
    // A text cut short at the column's edge shows whole when it is pointed at.
    if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && list_.CellText) {
      return ToQString(list_.CellText(index.row(), index.column()));
    }
    if (role == Qt::TextAlignmentRole) {
      return static_cast<int>(Qt::AlignVCenter |
                              (Right(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size())) {
      return {};
    }
    if (role == Qt::DisplayRole) {
      return ToQString(columns_[static_cast<std::size_t>(section)].caption);
    }
    if (role == Qt::TextAlignmentRole) {
      return static_cast<int>(Qt::AlignVCenter | (Right(section) ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
  }

  // The list's row count changes: the view forgets every row and its selection.
  void Reset(const std::function<void()>& change) {
    // The change has to run between these two calls, so that the view never pairs the new count
    // with rows it remembers from the old one.
    beginResetModel();
    change();
    endResetModel();
  }

 private:
  bool Right(int column) const { return columns_[static_cast<std::size_t>(column)].alignRight; }

  const TListView& list_;
  std::vector<TListColumn> columns_;
};

QTableView* View(const TListView& list) {
  return qt::Widget(list);
}

RowModel* Model(const TListView& list) {
  // The cast holds because the constructor gives the view a RowModel as its model.
  return static_cast<RowModel*>(View(list)->model());
}

}  // namespace

TListView::TListView(TWinControl& parent, std::string name, TRect bounds,
                     std::vector<TListColumn> columns)
    : TControl(std::move(name),
               std::make_unique<NativeControl>(new QTableView(qt::ClientArea(parent)), nullptr)) {
  QTableView* view = View(*this);
  view->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  // The widths are copied out first because columns is moved into the model, while the header has
  // no sections to resize until the model is set.
  std::vector<int> widths;
  widths.reserve(columns.size());
  for (const TListColumn& column : columns) {
    widths.push_back(column.width);
  }
  // The view is the model's parent and deletes it along with itself.
  view->setModel(new RowModel(view, *this, std::move(columns)));
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab moves the focus on to the next control instead of from cell to cell.
  view->setTabKeyNavigation(false);
  view->setShowGrid(false);
  view->setWordWrap(false);
  view->setCornerButtonEnabled(false);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Rows of one fixed height: the view places them without asking for any.
  QHeaderView* rows = view->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(view->fontMetrics().height() + 4);
  QHeaderView* header = view->horizontalHeader();
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  header->setSortIndicatorShown(false);
  // The last column fills the room left over, whatever width it was given.
  header->setStretchLastSection(true);
  for (std::size_t column = 0; column < widths.size(); ++column) {
    header->resizeSection(static_cast<int>(column), widths[column]);
  }
  QObject::connect(view, &QAbstractItemView::activated, view, [this](const QModelIndex& index) {
    if (OnActivate && index.isValid()) {
      Guarded(OnActivate)(index.row());
    }
  });
  QObject::connect(header, &QHeaderView::sectionClicked, view, [this](int column) {
    if (OnColumnClick) {
      Guarded(OnColumnClick)(column);
    }
  });
}

TListView::~TListView() = default;

void TListView::SetRowCount(int rows) {
  // A negative count becomes 0. The reset also drops the current row, so ItemIndex gives -1
  // afterwards.
  Model(*this)->Reset([&] { rows_ = std::max(rows, 0); });
  View(*this)->scrollToTop();
}

void TListView::Refresh() {
  // Repainting asks CellText again for the cells in sight; the row count, the selection and the
  // scroll position stay as they are.
  View(*this)->viewport()->update();
}

// The row with the keyboard focus, which need not be selected, or -1 when there is none.
int TListView::ItemIndex() const {
  const QModelIndex current = View(*this)->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TListView::SetItemIndex(int row) {
  QTableView* view = View(*this);
  const QModelIndex index = view->model()->index(row, 0);
  // The model gives an invalid index for a row outside the list, such as -1, and that clears the
  // selection.
  if (!index.isValid()) {
    view->selectionModel()->clearSelection();
    return;
  }
  view->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view->scrollTo(index);
}

// Qt may report the selection in pieces and in any order. The result is ascending, with neither
// overlapping nor adjoining ranges: 5-7, 0-2 and 3-3 come back as 0-3 and 5-7.
std::vector<TRowRange> TListView::SelectedRanges() const {
  std::vector<TRowRange> ranges;
  for (const QItemSelectionRange& range : View(*this)->selectionModel()->selection()) {
    ranges.push_back({range.top(), range.bottom()});
  }
  std::sort(ranges.begin(), ranges.end(),
            [](const TRowRange& a, const TRowRange& b) { return a.first < b.first; });
  std::vector<TRowRange> merged;
  for (const TRowRange& range : ranges) {
    // The + 1 joins ranges that merely touch, as 0-2 and 3-3 do. The larger end is kept because a
    // range can lie inside the one before it: 0-9 followed by 2-4 stays 0-9.
    if (!merged.empty() && range.first <= merged.back().last + 1) {
      merged.back().last = std::max(merged.back().last, range.last);
    } else {
      merged.push_back(range);
    }
  }
  return merged;
}

int TListView::SelectedCount() const {
  int count = 0;
  for (const TRowRange& range : SelectedRanges()) {
    // Both ends belong to the range, so 3 to 5 counts as 3 rows. The merged ranges share no row,
    // so none is counted twice.
    count += range.last - range.first + 1;
  }
  return count;
}

void TListView::SelectAll() {
  View(*this)->selectAll();
}

void TListView::SetSortMark(int column, bool descending) {
  QHeaderView* header = View(*this)->horizontalHeader();
  // A negative column takes the mark away. The mark is only drawn: the rows keep their order until
  // CellText answers differently.
  header->setSortIndicatorShown(column >= 0);
  if (column >= 0) {
    header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
}

QTableView* qt::Widget(const TListView& control) {
  // The cast holds because the constructor hands a QTableView to the NativeControl.
  return static_cast<QTableView*>(control.Native().widget.data());
}

}  // namespace sw::platform
