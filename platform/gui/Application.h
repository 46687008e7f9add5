// The application object of the windows, on whichever toolkit the build has.
#pragma once

#include <memory>
#include <string>

#include "platform/gui/MessageBox.h"
#include "platform/gui/OpenDialog.h"

namespace sw::platform {

class TForm;

// The application object: the toolkit's application with the program's name and icon, the
// toolkit's own texts in the system's language, the title (the caption of every message box),
// the presenters of message boxes and open-file dialogs, and the standard error box for errors
// that escape an event handler. While it lives, its thread is the UI thread that workers hand
// their completion handlers to. One per program, made before any form.
class TApplication {
 public:
  TApplication(int& argc, char** argv);
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication();

  // The running application, or null before it is made.
  static TApplication* Instance();

  void SetTitle(std::string title) { title_ = std::move(title); }
  const std::string& Title() const noexcept { return title_; }

  MessagePresenter& Messages() { return *messages_; }
  // Null puts the program's message box back.
  void SetMessagePresenter(std::unique_ptr<MessagePresenter> presenter);
  FileDialogPresenter& FileDialogs() { return *fileDialogs_; }
  // Null puts the program's file dialog back.
  void SetFileDialogPresenter(std::unique_ptr<FileDialogPresenter> presenter);

  // Shows the main window and handles events until it has closed; the program's exit code.
  int Run(TForm& mainForm);

 private:
  struct Native;
  std::unique_ptr<Native> native_;
  std::string title_;
  std::unique_ptr<MessagePresenter> messages_;
  std::unique_ptr<FileDialogPresenter> fileDialogs_;
};

}  // namespace sw::platform
