// The recorded message boxes and scripted file dialogs, and the wait that handles events.
#include "tests/ui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/gui/Application.h"
#include "tests/ui/Screen.h"

namespace sw::test {

// Both lists grow together, so the same index in each belongs to the same box, questions included.
void MessageRecorder::Present(const std::string& caption, const std::string& text) {
  captions_.push_back(caption);
  texts_.push_back(text);
}

bool MessageRecorder::Ask(const std::string& caption, const std::string& text) {
  // Recorded before the script is looked at, so an unexpected question still appears among the
  // texts. ADD_FAILURE does not end the test, which is why an answer must follow.
  Present(caption, text);
  if (answers_.empty()) {
    ADD_FAILURE() << "a question was asked that the test did not expect: " << text;
    return false;
  }
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

void MessageRecorder::Clear() {
  texts_.clear();
  captions_.clear();
  answers_.clear();
}

std::optional<std::string> ScriptedFileDialogs::ChooseFile(const platform::TForm* /*owner*/,
                                                           const platform::FileFilter& filter) {
  filters_.push_back(filter.name + "|" + filter.pattern);
  return Next("a file dialog " + filter.name);
}

std::optional<std::string> ScriptedFileDialogs::ChooseFolder(const platform::TForm* /*owner*/,
                                                             const std::string& title) {
  folderTitles_.push_back(title);
  return Next("a folder dialog " + title);
}

// File and folder dialogs draw on one queue, in the order they are shown. A queued nullopt is a
// planned cancel and passes; an empty queue also returns nullopt but fails the test.
std::optional<std::string> ScriptedFileDialogs::Next(const std::string& what) {
  if (answers_.empty()) {
    ADD_FAILURE() << what << " was shown that the test did not expect";
    return std::nullopt;
  }
  std::optional<std::string> answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

void ScriptedFileDialogs::Clear() {
  answers_.clear();
  filters_.clear();
  folderTitles_.clear();
}

MessageRecorder& Messages() {
  // The cast to a reference throws std::bad_cast if the application holds another presenter.
  return dynamic_cast<MessageRecorder&>(platform::TApplication::Instance()->Messages());
}

ScriptedFileDialogs& FileDialogs() {
  return dynamic_cast<ScriptedFileDialogs&>(platform::TApplication::Instance()->FileDialogs());
}

bool SpinUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) {
      // Asked once more, because the condition may have come true since the loop last tested it.
      return condition();
    }
    HandlePendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace sw::test
