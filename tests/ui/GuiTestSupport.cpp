#include "tests/ui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <thread>

#include "platform/gui/Application.h"

namespace sw::test {

void MessageRecorder::Present(const QString& caption, const QString& text) {
  captions_.append(caption);
  texts_.append(text);
}

void MessageRecorder::Clear() {
  texts_.clear();
  captions_.clear();
}

std::optional<std::string> ScriptedFileDialogs::ChooseFile(QWidget* /*parent*/,
                                                           const platform::FileFilter& filter) {
  filters_.append(filter.QtNameFilter());
  if (answers_.empty()) {
    ADD_FAILURE() << "a file dialog was shown that the test did not expect: "
                  << filter.name.toStdString();
    return std::nullopt;
  }
  std::optional<std::string> answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

void ScriptedFileDialogs::Clear() {
  answers_.clear();
  filters_.clear();
}

MessageRecorder& Messages() {
  return dynamic_cast<MessageRecorder&>(platform::Application::Instance()->Messages());
}

ScriptedFileDialogs& FileDialogs() {
  return dynamic_cast<ScriptedFileDialogs&>(platform::Application::Instance()->FileDialogs());
}

bool SpinUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > bound.count()) {
      return condition();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace sw::test
