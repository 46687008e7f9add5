// Posted calls run from the application's event loop.
#include "platform/gui/qt/QtUiThread.h"

#include <QMetaObject>
#include <QThread>
#include <utility>

namespace sw::platform {

bool QtUiThread::IsCurrent() const {
  return QThread::currentThread() == thread();
}

void QtUiThread::Post(std::function<void()> call) {
  calls_.Push(std::move(call));
  QMetaObject::invokeMethod(this, "RunPosted", Qt::QueuedConnection);
}

void QtUiThread::RunPosted() {
  if (const std::function<void()> call = calls_.TakeNext()) {
    call();
  }
}

}  // namespace sw::platform
