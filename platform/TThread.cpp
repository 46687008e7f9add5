#include "platform/TThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace sw::platform {

TThread::TThread() : thread_([this] { Run(); }) {}

TThread::~TThread() {
  EndThread();
}

void TThread::EndThread() {
  {
    std::lock_guard lock(mutex_);
    if (!started_) {
      // Never resumed: wake the thread so that it ends without running anything.
      abandoned_ = true;
      started_ = true;
    }
  }
  resumed_.notify_all();
  WaitFor();
  if (thread_.joinable()) {
    thread_.join();
  }
}

void TThread::Resume() {
  {
    std::lock_guard lock(mutex_);
    started_ = true;
  }
  resumed_.notify_all();
}

void TThread::Run() {
  {
    std::unique_lock lock(mutex_);
    resumed_.wait(lock, [this] { return started_; });
    if (abandoned_) {
      finished_ = true;
      return;
    }
  }
  try {
    Execute();
  } catch (...) {
    std::lock_guard lock(mutex_);
    fatal_ = std::current_exception();
  }
  if (OnTerminate) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr) {
      QMetaObject::invokeMethod(
          app, [this] { OnTerminate(*this); }, Qt::BlockingQueuedConnection);
    } else {
      OnTerminate(*this);
    }
  }
  std::lock_guard lock(mutex_);
  finished_ = true;
}

bool TThread::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void TThread::WaitFor() {
  const QCoreApplication* app = QCoreApplication::instance();
  const bool onUiThread = app != nullptr && QThread::currentThread() == app->thread();
  while (!Finished()) {
    if (onUiThread) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

std::exception_ptr TThread::FatalException() const {
  std::lock_guard lock(mutex_);
  return fatal_;
}

std::string TThread::FatalMessage() const {
  const std::exception_ptr fatal = FatalException();
  if (!fatal) {
    return {};
  }
  try {
    std::rethrow_exception(fatal);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unbekannter Fehler";
  }
}

}  // namespace sw::platform
