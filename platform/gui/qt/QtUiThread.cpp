#include "platform/gui/qt/QtUiThread.h"

#include <QMetaObject>
#include <QThread>
#include <utility>

namespace sw::platform {

bool QtUiThread::IsCurrent() const {
  return QThread::currentThread() == thread();
}

void QtUiThread::Post(std::function<void()> call) {
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  QMetaObject::invokeMethod(this, "RunPosted", Qt::QueuedConnection);
}

void QtUiThread::RunPosted() {
  std::function<void()> call;
  {
    const std::lock_guard lock(mutex_);
    if (calls_.empty()) {
      return;
    }
    call = std::move(calls_.front());
    calls_.pop_front();
  }
  call();
}

}  // namespace sw::platform
