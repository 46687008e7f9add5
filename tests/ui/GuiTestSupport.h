#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/MessageBox.h"
#include "platform/gui/OpenDialog.h"

namespace sw::test {

// Every GUI test runs under an application whose message boxes are recorded here instead of
// shown, with the program's title as their caption.
class MessageRecorder : public platform::MessagePresenter {
 public:
  void Present(const std::string& caption, const std::string& text) override;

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
  std::optional<std::string> ChooseFile(const platform::TForm* owner,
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

// The bound of every wait in the GUI tests. It only keeps a broken test from hanging; it is
// no measure of speed.
inline constexpr std::chrono::milliseconds WaitBound = std::chrono::seconds(30);

// Handles events until condition holds or the bound has passed; the result is the
// condition's.
bool SpinUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = WaitBound);

// Arranges for act to run on the modal window of kind Box once the code under test has shown
// it: looks for it again and again while events are handled, up to the bound. A box that act
// leaves open is rejected, so that the test goes on (and its checks fail) instead of waiting
// for a person. Call it before the code that shows the box.
void WhenModalShown(const std::function<bool(QWidget&)>& isTheBox,
                    const std::function<void(QWidget&)>& act);

template <class Box>
void WhenModalShown(const std::function<void(Box&)>& act) {
  WhenModalShown([](QWidget& widget) { return qobject_cast<Box*>(&widget) != nullptr; },
                 [act](QWidget& widget) { act(*qobject_cast<Box*>(&widget)); });
}

}  // namespace sw::test
