/*
 * Checks the message box by two routes. The real Qt box is opened through the presenter, and a
 * callback reads its properties and then closes it with a key. The other tests read the captions
 * and texts that the test support records, whether they come from ShowMessage, from an exception
 * thrown during event delivery or from a guarded callable.
 */
#include "platform/gui/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "platform/gui/Application.h"
#include "platform/gui/qt/MessageBoxPresenter.h"
#include "tests/ui/GuiTestSupport.h"

namespace sw::platform {
namespace {

// What a person sees of the real box, and which key closes it.
struct SeenBox {
  // Stays false if the callback never ran, which tells a missing box from one with wrong contents.
  bool shown = false;
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::Information;
  int buttons = 0;
  bool modal = false;
  QPoint centreOffset;
  QRect frame;
  QRect screen;
};

// The callback is registered before Present, because it has to run while the box is open. It
// copies every property first and presses the key last, since that press closes the box.
SeenBox ShowAndPress(const std::string& text, Qt::Key key) {
  SeenBox seen;
  test::WhenModalShown<QMessageBox>([&seen, key](QMessageBox& box) {
    seen.shown = true;
    seen.caption = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    seen.buttons = static_cast<int>(box.buttons().size());
    seen.modal = box.isModal();
    seen.frame = box.frameGeometry();
    seen.screen = box.screen()->availableGeometry();
    seen.centreOffset = seen.frame.center() - seen.screen.center();
    QTest::keyClick(&box, key);
  });
  MessageBoxPresenter().Present("Brask - Sektorwerk", text);
  return seen;
}

// QRect::center() gives whole pixels, so an offset of up to 2 in either direction passes and 3
// fails.
void ExpectCentred(const SeenBox& seen) {
  EXPECT_LE(std::abs(seen.centreOffset.x()), 2) << seen.centreOffset.x();
  EXPECT_LE(std::abs(seen.centreOffset.y()), 2) << seen.centreOffset.y();
}

TEST(MessageBox, IsACentredModalBoxWithCaptionNoIconAndOneOkButtonThatEnterAndEscPress) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    // The angle brackets must arrive unchanged: a text escaped to "&lt;ersetzt&gt;" would fail the
    // comparison.
    const SeenBox seen = ShowAndPress("3 Texturen <ersetzt>!", key);
    ASSERT_TRUE(seen.shown) << "key " << key;
    EXPECT_EQ(seen.caption, QStringLiteral("Brask - Sektorwerk"));
    EXPECT_EQ(seen.text, QStringLiteral("3 Texturen <ersetzt>!"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(seen.modal);
    ExpectCentred(seen);
  }
}

TEST(MessageBox, ShowMessageCarriesTheApplicationTitleAsCaption) {
  ShowMessage("Datei \"x\" konnte nicht gefunden werden!");
  ASSERT_EQ(test::Messages().Texts().size(), 1);
  EXPECT_EQ(test::Messages().Texts()[0],
            QStringLiteral("Datei \"x\" konnte nicht gefunden werden!"));
  EXPECT_EQ(test::Messages().Captions()[0],
            QString::fromStdString(TApplication::Instance()->Title()));
}

// An object whose event handler fails, as a handler of the program's may.
class FailingReceiver : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      throw std::runtime_error("Datei \"/x/gta3.img\" konnte nicht geöffnet werden");
    }
    return QObject::event(e);
  }
};

TEST(StandardErrorBox, ShowsAnErrorRaisedInAnEventHandlerAndTheProgramGoesOn) {
  FailingReceiver receiver;
  // The queue takes ownership of the event, so it is made with new. Nothing is thrown until
  // SpinUntil lets the queue be processed.
  QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
  ASSERT_TRUE(test::SpinUntil([] { return !test::Messages().Texts().isEmpty(); }));
  EXPECT_EQ(test::Messages().Texts(),
            QStringList{QStringLiteral("Datei \"/x/gta3.img\" konnte nicht geöffnet werden")});

  // Later events are delivered as before.
  bool delivered = false;
  QTimer::singleShot(0, &receiver, [&delivered] { delivered = true; });
  EXPECT_TRUE(test::SpinUntil([&] { return delivered; }));
}

TEST(StandardErrorBox, GuardedHandlerShowsItsErrorInsteadOfUnwinding) {
  // Guarded returns a callable, and the trailing parentheses run it. The int is no std::exception
  // and has no what(), so the general text is expected for it.
  Guarded([] { throw std::runtime_error("kaputt"); })();
  Guarded([] { throw 42; })();
  EXPECT_EQ(test::Messages().Texts(),
            (QStringList{QStringLiteral("kaputt"),
                         QStringLiteral("Ein unbekannter Fehler ist aufgetreten.")}));
}

}  // namespace
}  // namespace sw::platform
