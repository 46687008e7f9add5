#pragma once

#include <QString>
#include <exception>
#include <string>

#include "platform/ErrorText.h"

namespace sw::platform {

// Shows one message to the user and returns when it has been dismissed. The program shows
// modal boxes; tests put a recorder in its place (Application::SetMessagePresenter).
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual void Present(const QString& caption, const QString& text) = 0;
};

// The program's message box: centred on the screen, the caption given, no icon and a single
// OK button, which Enter and Esc also press; modal.
class MessageBoxPresenter : public MessagePresenter {
 public:
  void Present(const QString& caption, const QString& text) override;
};

// Shows text with the application title as caption, through the application's presenter.
void ShowMessage(const std::string& text);
void ShowMessage(const QString& text);

// The standard error box: shows the text of the error that ended an event handler.
void ShowError(const std::exception_ptr& error);

// Wraps an event handler so that an error it raises reaches the standard error box instead
// of unwinding through Qt's event dispatch.
template <class Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)]() {
    try {
      handler();
    } catch (...) {
      ShowError(std::current_exception());
    }
  };
}

}  // namespace sw::platform
