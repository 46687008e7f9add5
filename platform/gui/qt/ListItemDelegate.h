// How the folder and file lists draw their items on Qt.
#pragma once

#include <QStyledItemDelegate>

namespace sw::platform {

// Draws the items of the folder and file lists at a fixed height, each indented by its level
// (the folder list shows the path to its folder as a staircase), the line that has the
// keyboard focus in a dotted frame.
class ListItemDelegate : public QStyledItemDelegate {
 public:
  // The item data role that holds an item's level (int, 0 when absent).
  static constexpr int LevelRole = Qt::UserRole + 1;
  static constexpr int IndentPerLevel = 8;

  ListItemDelegate(QObject* parent, int itemHeight)
      : QStyledItemDelegate(parent), itemHeight_(itemHeight) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  int itemHeight_;
};

}  // namespace sw::platform
