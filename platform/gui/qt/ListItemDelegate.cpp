// The lists' items drawn at a fixed height, indented by their level.
#include "platform/gui/qt/ListItemDelegate.h"

namespace sw::platform {

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setWidth(size.width() + index.data(LevelRole).toInt() * IndentPerLevel);
  size.setHeight(itemHeight_);
  return size;
}

void ListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem indented = option;
  indented.rect.setLeft(option.rect.left() + index.data(LevelRole).toInt() * IndentPerLevel);
  QStyledItemDelegate::paint(painter, indented, index);
}

}  // namespace sw::platform
