// Messages and errors shown through the application's presenter.
#include "platform/gui/MessageBox.h"

#include <cstdio>

#include "platform/gui/Application.h"

namespace sw::platform {

void ShowMessage(const std::string& text) {
  if (TApplication* app = TApplication::Instance()) {
    app->Messages().Present(app->Title(), text);
    return;
  }
  // No windows without an application: the message still reaches the user.
  std::fprintf(stderr, "%s\n", text.c_str());
}

bool AskQuestion(const std::string& text) {
  if (TApplication* app = TApplication::Instance()) {
    return app->Messages().Ask(app->Title(), text);
  }
  return false;
}

void ShowError(const std::exception_ptr& error) {
  if (error) {
    ShowMessage(ErrorText(error));
  }
}

}  // namespace sw::platform
