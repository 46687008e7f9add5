// The program's icon drawn with QPainter, as ui/sektorwerk.svg shows it.
#include "platform/gui/qt/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace sw::platform {
namespace {

// Paints the same 64-unit picture anew for each of four pixel sizes and gathers the pixmaps in one
// QIcon, so that Qt can pick a fitting one instead of scaling a single image; a QPixmap needs a
// living QGuiApplication.
QPixmap DrawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 64.0, size / 64.0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x24, 0x47, 0x6b));
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 8, 8);

  const QColor sector(0xc9, 0xd6, 0xe3);
  const QColor replaced(0xf0, 0xa0, 0x30);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      const bool isReplaced = row == 1 && column == 2;
      painter.setBrush(isReplaced ? replaced : sector);
      // Cells start 12 units apart; the last column is 8 wide, so it ends at 10 + 36 + 8 = 54 and
      // leaves the 10 units on the right that are free on the left.
      painter.drawRect(QRectF(10 + column * 12, 10 + row * 12, column == 3 ? 8 : 10, 10));
    }
  }
  QPainterPath arrow;
  arrow.moveTo(12, 46);
  arrow.lineTo(32, 46);
  arrow.lineTo(32, 40);
  arrow.lineTo(46, 50);
  arrow.lineTo(32, 60);
  arrow.lineTo(32, 54);
  arrow.lineTo(12, 54);
  arrow.closeSubpath();
  painter.setBrush(replaced);
  painter.drawPath(arrow);
  return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64}) {
    icon.addPixmap(DrawIcon(size));
  }
  return icon;
}

}  // namespace sw::platform
