#include "platform/gui/qt/MessageBoxPresenter.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "platform/gui/qt/Text.h"

namespace sw::platform {

void MessageBoxPresenter::Present(const std::string& caption, const std::string& text) {
  QMessageBox box;
  box.setWindowTitle(ToQString(caption));
  box.setIcon(QMessageBox::NoIcon);
  // Paths may hold "<" or "&"; the text is shown as it is.
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQString(text));
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  ok->setIcon(QIcon());  // a plain button, as the box has no icon either
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  // Without a parent the dialog is centred on the screen and blocks the whole application.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace sw::platform
