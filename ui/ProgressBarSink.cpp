// Progress handed from the worker thread to the window's bar on the UI thread.
#include "ui/ProgressBarSink.h"

#include "platform/gui/Controls.h"

namespace sw::ui {

void ProgressBarSink::SetMaximum(int maximum) {
  platform::TProgressBar* bar = &bar_;
  bar_.Post([bar, maximum] { bar->SetRange(0, maximum); });
}

void ProgressBarSink::SetPosition(int position) {
  platform::TProgressBar* bar = &bar_;
  bar_.Post([bar, position] { bar->SetPosition(position); });
}

}  // namespace sw::ui
