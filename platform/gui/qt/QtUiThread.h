// The application object's thread as the UI thread on Qt.
#pragma once

#include <QObject>
#include <functional>

#include "platform/gui/PostedCalls.h"
#include "platform/thread/UiThread.h"

namespace sw::platform {

// The thread of the object's creator (the application object's) as the UI thread: posted
// calls run from its event loop, so that an error they raise reaches the standard error box
// like any event handler's. The calls wait in a queue of ours; Qt only carries the wake-up.
class QtUiThread : public QObject, public UiThread {
  Q_OBJECT

 public:
  QtUiThread() = default;

  bool IsCurrent() const override;
  void Post(std::function<void()> call) override;

 private:
  // Runs the next posted call; queued by name, so that no functor of ours crosses threads.
  Q_INVOKABLE void RunPosted();

  PostedCalls calls_;
};

}  // namespace sw::platform
