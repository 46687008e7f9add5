#pragma once

#include <QApplication>
#include <QString>
#include <memory>

#include "platform/gui/MessageBox.h"
#include "platform/gui/OpenDialog.h"
#include "platform/gui/QtUiThread.h"

namespace sw::platform {

// The application object: its title (the caption of every message box), the presenters of
// message boxes and open-file dialogs, and the standard error box for errors that escape an
// event handler. While it lives, its thread is the UI thread that workers hand their
// completion handlers to.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  ~Application() override;

  // The running Application, or null when the application object is another kind.
  static Application* Instance();

  void SetTitle(const QString& title) { title_ = title; }
  const QString& Title() const noexcept { return title_; }

  MessagePresenter& Messages() { return *messages_; }
  void SetMessagePresenter(std::unique_ptr<MessagePresenter> presenter);
  FileDialogPresenter& FileDialogs() { return *fileDialogs_; }
  void SetFileDialogPresenter(std::unique_ptr<FileDialogPresenter> presenter);

  // Delivers every event; an error raised while handling one is shown in the standard error
  // box and the event counts as not handled, so that the program goes on.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
  std::unique_ptr<MessagePresenter> messages_;
  std::unique_ptr<FileDialogPresenter> fileDialogs_;
  QtUiThread uiThread_;
  UiThreadInstallation uiThreadInstallation_{uiThread_};
};

}  // namespace sw::platform
