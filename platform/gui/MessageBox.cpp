#include "platform/gui/MessageBox.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "platform/gui/Application.h"
#include "platform/gui/Text.h"

namespace sw::platform {

void MessageBoxPresenter::Present(const QString& caption, const QString& text) {
  QMessageBox box;
  box.setWindowTitle(caption);
  box.setIcon(QMessageBox::NoIcon);
  // Paths may hold "<" or "&"; the text is shown as it is.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  ok->setIcon(QIcon());  // a plain button, as the box has no icon either
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  // Without a parent the dialog is centred on the screen and blocks the whole application.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void ShowMessage(const QString& text) {
  if (Application* app = Application::Instance()) {
    app->Messages().Present(app->Title(), text);
    return;
  }
  MessageBoxPresenter().Present(QApplication::applicationDisplayName(), text);
}

void ShowMessage(const std::string& text) {
  ShowMessage(ToQString(text));
}

void ShowError(const std::exception_ptr& error) {
  if (error) {
    ShowMessage(ErrorText(error));
  }
}

}  // namespace sw::platform
