#include "platform/gui/Application.h"

#include <utility>

namespace sw::platform {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv),
      messages_(std::make_unique<MessageBoxPresenter>()),
      fileDialogs_(std::make_unique<FileDialogBoxPresenter>()) {}

Application::~Application() = default;

Application* Application::Instance() {
  return dynamic_cast<Application*>(QCoreApplication::instance());
}

void Application::SetMessagePresenter(std::unique_ptr<MessagePresenter> presenter) {
  messages_ = presenter ? std::move(presenter) : std::make_unique<MessageBoxPresenter>();
}

void Application::SetFileDialogPresenter(std::unique_ptr<FileDialogPresenter> presenter) {
  fileDialogs_ = presenter ? std::move(presenter) : std::make_unique<FileDialogBoxPresenter>();
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowError(std::current_exception());
    return false;
  }
}

}  // namespace sw::platform
