// The real Qt message box as a person sees it, and the key that closes it.
#include "platform/gui/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "platform/gui/Application.h"
#include "platform/gui/MessageLines.h"
#include "platform/gui/qt/MessageBoxPresenter.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/qt/ModalBoxes.h"

namespace sw::platform {
namespace {

// What a person sees of the real box, and which key closes it.
struct SeenBox {
  bool shown = false;
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::Information;
  int buttons = 0;
  bool modal = false;
  QPoint centreOffset;
  QRect frame;
  QRect screen;
  QStringList lines;
  int widestLine = 0;
};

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
    if (const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      seen.lines = label->text().split(QLatin1Char('\n'));
      for (const QString& line : seen.lines) {
        seen.widestLine = std::max(seen.widestLine, label->fontMetrics().horizontalAdvance(line));
      }
      EXPECT_FALSE(label->wordWrap()) << "the box shows the lines it is given";
      EXPECT_GE(label->width(), seen.widestLine) << "no line is cut";
    }
    QTest::keyClick(&box, key);
  });
  MessageBoxPresenter().Present("Brask - Sektorwerk", text);
  return seen;
}

void ExpectCentred(const SeenBox& seen) {
  EXPECT_LE(std::abs(seen.centreOffset.x()), 2) << seen.centreOffset.x();
  EXPECT_LE(std::abs(seen.centreOffset.y()), 2) << seen.centreOffset.y();
}

TEST(MessageBox, IsACentredModalBoxWithCaptionNoIconAndOneOkButtonThatEnterAndEscPress) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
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

TEST(MessageBox, AQuestionHasJaAndNeinAndEnterAndEscAnswerNein) {
  // Enter and Esc give "Nein"; only "Ja" itself gives "Ja".
  for (const int way : {0, 1, 2}) {
    QStringList buttons;
    bool centred = false;
    test::WhenModalShown<QMessageBox>([&](QMessageBox& box) {
      for (QAbstractButton* button : box.buttons()) {
        buttons << button->text();
      }
      const QRect frame = box.frameGeometry();
      centred = std::abs((frame.center() - box.screen()->availableGeometry().center()).x()) <= 2;
      if (way == 2) {
        for (QAbstractButton* button : box.buttons()) {
          if (button->text() == QStringLiteral("Ja")) {
            button->click();
          }
        }
        return;
      }
      QTest::keyClick(&box, way == 0 ? Qt::Key_Return : Qt::Key_Escape);
    });
    const bool yes = MessageBoxPresenter().Ask("Brask - Sektorwerk", "Trotzdem zurückschreiben?");
    EXPECT_EQ(yes, way == 2) << way;
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
    EXPECT_TRUE(centred);
  }
}

// A message that names a long path: its box breaks it only after separators, stays inside the
// screen and is centred at the size it ends up with.
TEST(MessageBox, ALongPathBreaksOnlyAfterItsSeparatorsAndTheBoxStaysCentred) {
  const std::string folder =
      "/home/spieler/Spiele/Grand Theft Auto III/models/eine.sehr.lange.sammlung.von.mods/"
      "fahrzeuge.und.texturen.aus.dem.netz/noch.ein.ordner.mit.punkten/gta3_img";
  const SeenBox seen = ShowAndPress(
      "Die Backups der ersetzten Dateien finden Sie im Ordner \"" + folder + "\"", Qt::Key_Return);
  ASSERT_TRUE(seen.shown);
  ASSERT_GT(seen.lines.size(), 1) << "the message is too long for one line";
  // Walk the message along the lines: each break is at a blank between words (which the
  // break takes) or right after a separator, never inside a name.
  const QString message = QString::fromStdString(
      "Die Backups der ersetzten Dateien finden Sie im Ordner \"" + folder + "\"");
  qsizetype at = 0;
  for (const QString& line : seen.lines) {
    ASSERT_EQ(message.mid(at, line.size()), line) << "nothing is lost or changed";
    at += line.size();
    if (at == message.size()) {
      break;
    }
    if (message[at] == QLatin1Char(' ')) {
      ++at;
    } else {
      EXPECT_TRUE(line.endsWith(QLatin1Char('/'))) << line.toStdString();
    }
  }
  EXPECT_EQ(at, message.size());
  EXPECT_LE(seen.frame.width(), seen.screen.width());
  ExpectCentred(seen);
}

TEST(MessageLines, BreakBetweenWordsAndInsidePathsOnlyAfterSeparators) {
  // Each character is one unit wide, so that the limits are easy to read.
  const auto width = [](const std::string& line) { return static_cast<int>(line.size()); };
  struct Case {
    std::string text;
    int maxWidth;
    std::string lines;
  };
  for (const Case& c : std::vector<Case>{
           {"kurz", 10, "kurz"},
           {"eins zwei drei", 9, "eins zwei\ndrei"},
           {"Ordner \"/spiel/models/gta3_img\"", 16, "Ordner \"/spiel/\nmodels/gta3_img\""},
           {"Ordner \"/spiel/models/gta3_img\"", 15, "Ordner \"/spiel/\nmodels/\ngta3_img\""},
           {"C:\\spiel\\gta3.img fehlt", 10, "C:\\spiel\\\ngta3.img\nfehlt"},
           // A name wider than the limit keeps its line whole.
           {"Datei /a/ein.sehr.langer.name.img", 12, "Datei /a/\nein.sehr.langer.name.img"},
           {"zwei\nZeilen", 20, "zwei\nZeilen"},
           {"", 5, ""},
       }) {
    EXPECT_EQ(BreakMessage(c.text, c.maxWidth, width), c.lines) << c.text;
  }
}

TEST(MessageBox, ShowMessageCarriesTheApplicationTitleAsCaption) {
  ShowMessage("Datei \"x\" konnte nicht gefunden werden!");
  ASSERT_EQ(test::Messages().Texts().size(), 1);
  EXPECT_EQ(test::Messages().Texts()[0], "Datei \"x\" konnte nicht gefunden werden!");
  EXPECT_EQ(test::Messages().Captions()[0], TApplication::Instance()->Title());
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
  QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
  ASSERT_TRUE(test::SpinUntil([] { return !test::Messages().Texts().empty(); }));
  EXPECT_EQ(test::Messages().Texts(),
            std::vector<std::string>{"Datei \"/x/gta3.img\" konnte nicht geöffnet werden"});

  // Later events are delivered as before.
  bool delivered = false;
  QTimer::singleShot(0, &receiver, [&delivered] { delivered = true; });
  EXPECT_TRUE(test::SpinUntil([&] { return delivered; }));
}

TEST(StandardErrorBox, GuardedHandlerShowsItsErrorInsteadOfUnwinding) {
  Guarded([] { throw std::runtime_error("kaputt"); })();
  Guarded([] { throw 42; })();
  EXPECT_EQ(test::Messages().Texts(),
            (std::vector<std::string>{"kaputt", "Ein unbekannter Fehler ist aufgetreten."}));
}

}  // namespace
}  // namespace sw::platform
