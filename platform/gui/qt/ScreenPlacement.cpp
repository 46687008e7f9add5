// A window's frame centred on its screen.
#include "platform/gui/qt/ScreenPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace sw::platform {

void CentreOnScreen(QWidget& window) {
  const QScreen* screen =
      window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return;
  }
  const QRect frame = window.frameGeometry();
  const QRect area = screen->availableGeometry();
  // A window's position is its frame's top-left corner.
  window.move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

}  // namespace sw::platform
