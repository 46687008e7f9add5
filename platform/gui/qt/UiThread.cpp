// The UI thread's hand-offs on Qt: a blocking queued call into the application's thread, and
// a nested QEventLoop.
#include "platform/gui/UiThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

namespace sw::platform {

void RunOnUiThread(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

struct TEventLoop::Native {
  QEventLoop loop;
};

TEventLoop::TEventLoop() : native_(std::make_unique<Native>()) {}

TEventLoop::~TEventLoop() = default;

void TEventLoop::Run() {
  running_ = true;
  native_->loop.exec();
  running_ = false;
}

void TEventLoop::Quit() {
  native_->loop.quit();
}

}  // namespace sw::platform
