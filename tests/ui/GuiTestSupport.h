#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/MessageBox.h"
#include "platform/gui/OpenDialog.h"

namespace sw::test {

// Every GUI test runs under an Application whose message boxes are recorded here instead of
// shown, with the program's title as their caption.
class MessageRecorder : public platform::MessagePresenter {
 public:
  void Present(const QString& caption, const QString& text) override;

  const QStringList& Texts() const noexcept { return texts_; }
  const QStringList& Captions() const noexcept { return captions_; }
  void Clear();

 private:
  QStringList texts_;
  QStringList captions_;
};

// The file dialogs answer from a script; a dialog that the script did not expect fails the
// test and is cancelled, so that no dialog ever waits for a person.
class ScriptedFileDialogs : public platform::FileDialogPresenter {
 public:
  std::optional<std::string> ChooseFile(QWidget* parent,
                                        const platform::FileFilter& filter) override;

  // The next dialog confirms path; nullopt cancels it.
  void Answer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
  // The filters of the dialogs shown so far, in Qt's notation.
  const QStringList& Filters() const noexcept { return filters_; }
  void Clear();

 private:
  std::deque<std::optional<std::string>> answers_;
  QStringList filters_;
};

MessageRecorder& Messages();
ScriptedFileDialogs& FileDialogs();

// Handles events until condition holds or bound has passed; the result is the condition's.
// The bound only keeps a broken test from hanging; it is no measure of speed.
bool SpinUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds bound = std::chrono::minutes(2));

}  // namespace sw::test
