#include "tests/ui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <thread>

#include "platform/gui/Application.h"
#include "platform/gui/qt/QtControls.h"

namespace sw::test {

void MessageRecorder::Present(const std::string& caption, const std::string& text) {
  captions_.append(QString::fromStdString(caption));
  texts_.append(QString::fromStdString(text));
}

void MessageRecorder::Clear() {
  texts_.clear();
  captions_.clear();
}

std::optional<std::string> ScriptedFileDialogs::ChooseFile(const platform::TForm* /*owner*/,
                                                           const platform::FileFilter& filter) {
  filters_.append(platform::qt::NameFilter(filter));
  if (answers_.empty()) {
    ADD_FAILURE() << "a file dialog was shown that the test did not expect: " << filter.name;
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
  return dynamic_cast<MessageRecorder&>(platform::TApplication::Instance()->Messages());
}

ScriptedFileDialogs& FileDialogs() {
  return dynamic_cast<ScriptedFileDialogs&>(platform::TApplication::Instance()->FileDialogs());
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

void WhenModalShown(const std::function<bool(QWidget&)>& isTheBox,
                    const std::function<void(QWidget&)>& act) {
  auto* timer = new QTimer(QCoreApplication::instance());
  auto* clock = new QElapsedTimer;
  clock->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, isTheBox, act] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool found = modal != nullptr && modal->isVisible() && isTheBox(*modal);
    if (!found && clock->elapsed() <= WaitBound.count()) {
      return;
    }
    timer->stop();
    timer->deleteLater();
    delete clock;
    if (!found) {
      ADD_FAILURE() << "the modal box did not show";
      return;
    }
    act(*modal);
    if (modal->isVisible()) {
      ADD_FAILURE() << "the modal box stayed open";
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    }
  });
  timer->start();
}

}  // namespace sw::test
