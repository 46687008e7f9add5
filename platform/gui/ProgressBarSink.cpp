#include "platform/gui/ProgressBarSink.h"

#include <QMetaObject>
#include <QProgressBar>
#include <algorithm>

namespace sw::platform {

void ProgressBarSink::SetMaximum(int maximum) {
  QProgressBar* bar = bar_;
  // A range of 0 to 0 would make Qt draw a busy bar; a run with no files shows an empty one.
  QMetaObject::invokeMethod(
      bar, [bar, maximum] { bar->setRange(0, std::max(maximum, 1)); }, Qt::QueuedConnection);
}

void ProgressBarSink::SetPosition(int position) {
  QProgressBar* bar = bar_;
  QMetaObject::invokeMethod(
      bar, [bar, position] { bar->setValue(position); }, Qt::QueuedConnection);
}

}  // namespace sw::platform
