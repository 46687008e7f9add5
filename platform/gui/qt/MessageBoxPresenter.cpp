// Qt's message box with the lines given, placed once its size is final.
#include "platform/gui/qt/MessageBoxPresenter.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "platform/gui/MessageLines.h"
#include "platform/gui/qt/ScreenPlacement.h"
#include "platform/gui/qt/Text.h"

namespace sw::platform {
namespace {

QRect ScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Qt's box sizes itself only once it is being shown, after it has been placed; and it breaks
// lines wherever its own rules allow. This one shows the lines it is given and is placed once
// its size is final.
class CentredMessageBox : public QMessageBox {
 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      label->setWordWrap(false);
    }
    layout()->activate();
    const QSize wanted = layout()->totalMinimumSize();
    setFixedSize(std::min(wanted.width(), ScreenArea().width()), wanted.height());
    CentreOnScreen(*this);
  }
};

// The widest a line of the box's text is made before it is broken: the room Qt's own box
// leaves for its text before it starts to wrap.
int LineWidth(const QRect& screen) {
  return std::min(screen.width() / 2, 500) - 40;
}

}  // namespace

namespace {

// The box's caption and text, its lines broken as the program breaks them.
void Fill(QMessageBox& box, const std::string& caption, const std::string& text) {
  box.setWindowTitle(ToQString(caption));
  box.setIcon(QMessageBox::NoIcon);
  // Paths may hold "<" or "&"; the text is shown as it is.
  box.setTextFormat(Qt::PlainText);
  const QFontMetrics metrics(box.font());
  box.setText(ToQString(BreakMessage(text, LineWidth(ScreenArea()), [&](const std::string& line) {
    return metrics.horizontalAdvance(ToQString(line));
  })));
  // Without a parent the box blocks the whole application.
  box.setWindowModality(Qt::ApplicationModal);
}

QPushButton* PlainButton(QMessageBox& box, const QString& text, QMessageBox::ButtonRole role) {
  QPushButton* button = box.addButton(text, role);
  button->setIcon(QIcon());  // plain buttons, as the box has no icon either
  return button;
}

}  // namespace

void MessageBoxPresenter::Present(const std::string& caption, const std::string& text) {
  CentredMessageBox box;
  Fill(box, caption, text);
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  ok->setIcon(QIcon());
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

bool MessageBoxPresenter::Ask(const std::string& caption, const std::string& text) {
  CentredMessageBox box;
  Fill(box, caption, text);
  QPushButton* yes = PlainButton(box, QStringLiteral("Ja"), QMessageBox::YesRole);
  QPushButton* no = PlainButton(box, QStringLiteral("Nein"), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace sw::platform
