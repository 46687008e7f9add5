#pragma once

#include <QCoreApplication>
#include <functional>

#include "platform/UiThread.h"

namespace sw::platform {

// The application object's thread as the UI thread: posted calls run from its event loop, so
// that an error they raise reaches the standard error box like any event handler's.
class QtUiThread : public UiThread {
 public:
  explicit QtUiThread(QCoreApplication& app) noexcept : app_(app) {}

  bool IsCurrent() const override;
  void Post(std::function<void()> call) override;

 private:
  QCoreApplication& app_;
};

}  // namespace sw::platform
