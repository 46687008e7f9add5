// The message box, its presenter, and handlers whose errors reach the standard error box.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/thread/ErrorText.h"

namespace sw::platform {

// Shows one message to the user and returns when it has been dismissed, or asks a question.
// The program shows modal boxes; tests put a recorder in its place
// (TApplication::SetMessagePresenter).
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual void Present(const std::string& caption, const std::string& text) = 0;
  // Asks with the answers "Ja" and "Nein", "Nein" being the default that Enter gives: whether
  // the answer is "Ja".
  virtual bool Ask(const std::string& caption, const std::string& text) = 0;
};

// Shows text with the application title as caption, through the application's presenter.
void ShowMessage(const std::string& text);
// Asks the question with the application title as caption; "Nein" unless the user says "Ja",
// and always "Nein" without an application to ask through.
bool AskQuestion(const std::string& text);

// The standard error box: shows the text of the error that ended an event handler.
void ShowError(const std::exception_ptr& error);

// Wraps an event handler so that an error it raises reaches the standard error box instead
// of unwinding through the toolkit's event dispatch.
template <class Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)](auto&&... args) {
    try {
      handler(std::forward<decltype(args)>(args)...);
    } catch (...) {
      ShowError(std::current_exception());
    }
  };
}

}  // namespace sw::platform
