// Modal Qt boxes found while events are handled, and acted on.
#include "tests/ui/qt/ModalBoxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include "tests/ui/GuiTestSupport.h"

namespace sw::test {

// Polls every 10 ms from a timer owned by the application object, so the check also runs inside
// the nested event loop of a modal box that blocks its caller. The first match or the end of the
// bound stops the polling, and act runs at most once.
void WhenModalShown(const std::function<bool(QWidget&)>& isTheBox,
                    const std::function<void(QWidget&)>& act) {
  auto* timer = new QTimer(QCoreApplication::instance());
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, isTheBox, act] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool found = modal != nullptr && modal->isVisible() && isTheBox(*modal);
    if (!found && clock->elapsed() <= WaitBound.count()) {
      return;
    }
    // Stopped before act runs: act may handle events itself, and a further tick would then start
    // it again.
    timer->stop();
    timer->deleteLater();
    if (!found) {
      ADD_FAILURE() << "the modal box did not show";
      return;
    }
    act(*modal);
    if (modal->isVisible()) {
      ADD_FAILURE() << "the modal box stayed open";
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    }
  });
  timer->start();
}

}  // namespace sw::test
