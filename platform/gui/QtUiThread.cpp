/*
 * Queues posted calls to the application object's event loop, even from its own thread, so none
 * runs inside Post.
 */
#include "platform/gui/QtUiThread.h"

#include <QMetaObject>
#include <QThread>
#include <utility>

namespace sw::platform {

bool QtUiThread::IsCurrent() const {
  return QThread::currentThread() == app_.thread();
}

void QtUiThread::Post(std::function<void()> call) {
  QMetaObject::invokeMethod(&app_, std::move(call), Qt::QueuedConnection);
}

}  // namespace sw::platform
