// What every GUI test runs under: recorded message boxes, scripted dialogs, bounded waits.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/MessageBox.h"
#include "platform/gui/OpenDialog.h"
#include "tests/support/WaitBound.h"

namespace sw::test {

// Every GUI test runs under an application whose message boxes are recorded here instead of
// shown, with the program's title as their caption.
// A question is recorded among the texts too, and answered from a script: one the test did
// not expect fails it and is answered "Nein".
class MessageRecorder : public platform::MessagePresenter {
 public:
  void Present(const std::string& caption, const std::string& text) override;
  bool Ask(const std::string& caption, const std::string& text) override;

  // The next question is answered "Ja" (true) or "Nein".
  void Answer(bool yes) { answers_.push_back(yes); }
  const std::vector<std::string>& Texts() const noexcept { return texts_; }
  const std::vector<std::string>& Captions() const noexcept { return captions_; }
  void Clear();

 private:
  std::vector<std::string> texts_;
  std::vector<std::string> captions_;
  std::deque<bool> answers_;
};

// The file and folder dialogs answer from a script; a dialog that the script did not expect
// fails the test and is cancelled, so that no dialog ever waits for a person.
class ScriptedFileDialogs : public platform::FileDialogPresenter {
 public:
  std::optional<std::string> ChooseFile(const platform::TForm* owner,
                                        const platform::FileFilter& filter) override;
  std::optional<std::string> ChooseFolder(const platform::TForm* owner,
                                          const std::string& title) override;

  // The next dialog confirms path; nullopt cancels it.
  void Answer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
  // The filters of the file dialogs shown so far, each as "Name|pattern", and the titles of the
  // folder dialogs.
  const std::vector<std::string>& Filters() const noexcept { return filters_; }
  const std::vector<std::string>& FolderTitles() const noexcept { return folderTitles_; }
  void Clear();

 private:
  std::optional<std::string> Next(const std::string& what);

  std::deque<std::optional<std::string>> answers_;
  std::vector<std::string> filters_;
  std::vector<std::string> folderTitles_;
};

MessageRecorder& Messages();
ScriptedFileDialogs& FileDialogs();

// Handles events until condition holds or the bound has passed; the result is the
// condition's.
bool SpinUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = WaitBound);

// The first of the texts, or an empty one.
inline std::string FirstOf(const std::vector<std::string>& texts) {
  return texts.empty() ? std::string() : texts.front();
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace sw::test
