// What both windows do alike when a run starts and when it has ended.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "jobs/RunRecord.h"
#include "platform/gui/MessageBox.h"
#include "platform/thread/TThread.h"
#include "ui/WindowTexts.h"

// What both windows do alike when a run starts and when it has ended.

namespace sw::ui {

// Makes the worker of a run through make (suspended). When the system cannot create its
// thread, the user is told why and the result is null.
template <class Make>
auto CreateWorker(Make make) -> decltype(make()) {
  try {
    return make();
  } catch (...) {
    platform::ShowMessage(StartFailedMessage(platform::ErrorText(std::current_exception())));
    return nullptr;
  }
}

// Lets a created worker run. When its job has ended, done runs as its completion handler (on
// the UI thread, while the worker waits); an error raised in done reaches the standard error
// box.
void Launch(platform::TThread& worker, std::function<void()> done);

// The summary of a run (jobs::SummaryMessages), one message box after the other; for a run that
// an error ended, the abort message names the error. Gives the joined failure list (empty when
// nothing failed).
std::string ShowRunSummary(const jobs::RunRecord& record, const platform::TThread& worker);

}  // namespace sw::ui
