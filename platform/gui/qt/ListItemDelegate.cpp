// The lists' items drawn at a fixed height, indented by their level.
#include "platform/gui/qt/ListItemDelegate.h"

#include <QPainter>
#include <QPen>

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
  // The style's own mark of the focused line is too faint to see, and none at all on a
  // selected line: the line gets a dotted frame in its text's colour instead, as on Windows.
  const bool focused = option.state.testFlag(QStyle::State_HasFocus);
  indented.state.setFlag(QStyle::State_HasFocus, false);
  QStyledItemDelegate::paint(painter, indented, index);
  if (focused) {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setPen(
        QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 0,
             Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(indented.rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
}

}  // namespace sw::platform
