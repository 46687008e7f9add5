// The application object on Qt 6 Widgets.
#include "platform/gui/Application.h"

#include <QApplication>
#include <QTranslator>
#include <utility>

#include "platform/gui/Controls.h"
#include "platform/gui/qt/FileDialogBoxPresenter.h"
#include "platform/gui/qt/MessageBoxPresenter.h"
#include "platform/gui/qt/ProgramIcon.h"
#include "platform/gui/qt/QtControls.h"
#include "platform/gui/qt/QtUiThread.h"
#include "platform/gui/qt/ToolkitTexts.h"

namespace sw::platform {

// Qt's application, which knows the TApplication it stands for.
struct TApplication::Native : QApplication {
  Native(TApplication& owner, int& argc, char** argv) : QApplication(argc, argv), owner(owner) {}

  // Delivers every event; an error raised while handling one is shown in the standard error
  // box and the event counts as not handled, so that the program goes on.
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      ShowError(std::current_exception());
      return false;
    }
  }

  TApplication& owner;
  // While the application lives, its thread is the UI thread that workers hand their
  // completion handlers to.
  QtUiThread uiThread;
  UiThreadInstallation uiThreadInstallation{uiThread};
  // Qt's own dialogs and buttons in the system's language; the program's texts are its own.
  std::unique_ptr<QTranslator> toolkitTexts;
};

TApplication::TApplication(int& argc, char** argv)
    : native_(std::make_unique<Native>(*this, argc, argv)),
      messages_(std::make_unique<MessageBoxPresenter>()),
      fileDialogs_(std::make_unique<FileDialogBoxPresenter>()) {
  QApplication::setApplicationName(QStringLiteral("sektorwerk"));
  QGuiApplication::setDesktopFileName(QStringLiteral("sektorwerk"));
  QApplication::setWindowIcon(ProgramIcon());
  native_->toolkitTexts = LoadToolkitTexts(QLocale::system());
  if (native_->toolkitTexts) {
    QCoreApplication::installTranslator(native_->toolkitTexts.get());
  }
}

TApplication::~TApplication() = default;

TApplication* TApplication::Instance() {
  auto* native = dynamic_cast<Native*>(QCoreApplication::instance());
  return native != nullptr ? &native->owner : nullptr;
}

void TApplication::SetMessagePresenter(std::unique_ptr<MessagePresenter> presenter) {
  messages_ = presenter ? std::move(presenter) : std::make_unique<MessageBoxPresenter>();
}

void TApplication::SetFileDialogPresenter(std::unique_ptr<FileDialogPresenter> presenter) {
  fileDialogs_ = presenter ? std::move(presenter) : std::make_unique<FileDialogBoxPresenter>();
}

int TApplication::Run(TForm& mainForm) {
  qt::Widget(mainForm)->setAttribute(Qt::WA_QuitOnClose, true);
  mainForm.Show();
  return QApplication::exec();
}

}  // namespace sw::platform
