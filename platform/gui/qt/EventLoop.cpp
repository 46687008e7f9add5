// The nested event loop on Qt.
#include "platform/gui/EventLoop.h"

#include <QEventLoop>
#include <QTimer>

namespace sw::platform {

// Blocks the caller in a nested Qt event loop until Quit ends it or, in the bounded form, a
// single-shot timer does; that form returns false when the timer has fired.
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

bool TEventLoop::Run(std::chrono::milliseconds bound) {
  QTimer timer;
  timer.setSingleShot(true);
  bool late = false;
  QObject::connect(&timer, &QTimer::timeout, &native_->loop, [&] {
    late = true;
    native_->loop.quit();
  });
  timer.start(bound);
  Run();
  return !late;
}

void TEventLoop::Quit() {
  native_->loop.quit();
}

}  // namespace sw::platform
