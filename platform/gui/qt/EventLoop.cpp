// The nested event loop on Qt.
#include "platform/gui/EventLoop.h"

#include <QEventLoop>

namespace sw::platform {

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
