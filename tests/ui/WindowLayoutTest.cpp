#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <QListWidget>

#include "platform/gui/qt/QtControls.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace sw::ui {
namespace {

using platform::qt::Widget;

// One control as the window shows it: its name, parent, bounds and text.
struct Control {
  const char* name;
  const char* parent;
  QRect bounds;
  const char* text;  // null: the control shows no text of its own
};

QString TextOf(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return button->text();
  }
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    return label->text();
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    return edit->text();
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
    return box->title();
  }
  return {};
}

void ExpectControls(const QWidget& window, const std::vector<Control>& table) {
  for (const Control& expected : table) {
    SCOPED_TRACE(expected.name);
    const auto* control = window.findChild<QWidget*>(QString::fromLatin1(expected.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget()->objectName().toStdString(), expected.parent);
    if (qobject_cast<const QLabel*>(control) != nullptr) {
      // Labels size themselves to their text; their corner is fixed.
      EXPECT_EQ(control->pos(), expected.bounds.topLeft());
    } else {
      EXPECT_EQ(control->geometry(), expected.bounds);
    }
    EXPECT_EQ(TextOf(control).toStdString(), expected.text == nullptr ? "" : expected.text);
  }
}

// The room a control leaves for its text, and the text's width in the control's font.
void ExpectTextFits(const QWidget& window) {
  for (const QWidget* control : window.findChildren<QWidget*>()) {
    const QString text = TextOf(control);
    if (text.isEmpty() || qobject_cast<const QLineEdit*>(control) != nullptr) {
      continue;
    }
    SCOPED_TRACE(control->objectName().toStdString());
    const int needed = control->fontMetrics().horizontalAdvance(text);
    int room = control->width();
    if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
      QStyleOptionButton option;
      option.initFrom(check);
      option.text = text;
      room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
    } else if (qobject_cast<const QPushButton*>(control) != nullptr) {
      room -= 2 * control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, control);
    } else if (qobject_cast<const QGroupBox*>(control) != nullptr) {
      room -= 16;
    }
    EXPECT_LE(needed, room) << text.toStdString();
    EXPECT_LE(control->fontMetrics().height(), control->height()) << text.toStdString();
  }
}

TEST(MainWindowLayout, ControlsHaveTheirNamesTextsAndBounds) {
  TForm1 form;
  EXPECT_EQ(form.Caption(), "GTA3 - Sektorwerk Version 1.0 Beta");
  ExpectControls(
      *Widget(form),
      {
          {"Button1", "ClientArea", {272, 27, 33, 17}, "..."},
          {"Button2", "ClientArea", {232, 232, 75, 25}, "Import File(s)"},
          {"Edit3", "ClientArea", {8, 24, 257, 21}, nullptr},
          {"DriveComboBox1", "ClientArea", {8, 192, 145, 19}, nullptr},
          {"DirectoryListBox1", "ClientArea", {8, 56, 145, 129}, nullptr},
          {"FileListBox1", "ClientArea", {160, 56, 145, 153}, nullptr},
          {"ProgressBar1", "ClientArea", {8, 240, 217, 16}, nullptr},
          {"GroupBox1", "ClientArea", {304, 0, 313, 265}, "Infos"},
          {"Button3", "GroupBox1", {216, 208, 91, 25}, "Info ausblenden"},
          {"Memo1", "GroupBox1", {8, 24, 297, 177}, nullptr},
          {"CheckBox1", "ClientArea", {8, 216, 209, 17}, "Backup der ersetzten Dateien erstellen"},
          {"Label1", "ClientArea", {8, 8, 71, 13}, "Ziel-IMG-Datei:"},
          {"StatusBar1", "ClientArea", {0, 266, 313, 19}, nullptr},
      });
  EXPECT_TRUE(form.CheckBox1.Checked());
  EXPECT_FALSE(form.GroupBox1.Visible());
  EXPECT_EQ(form.ProgressBar1.Min(), 0);
  EXPECT_EQ(form.ProgressBar1.Max(), 100);
  EXPECT_EQ(form.ProgressBar1.Position(), 0);
  EXPECT_EQ(Widget(form.FileListBox1)->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_TRUE(Widget(form.Memo1)->isReadOnly());
  EXPECT_EQ(form.OpenDialog1.Filter().name, "IMG Dateien (*.img)");
  EXPECT_EQ(form.OpenDialog1.Filter().pattern, "*.img");
}

TEST(MainWindowLayout, ClientAreaIsFixedBelowTheMenuAndTheWindowCannotBeMaximized) {
  TForm1 form;
  form.Show();
  const QWidget* window = Widget(form);
  const auto* client = window->findChild<QWidget*>(QStringLiteral("ClientArea"));
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->size(), QSize(313, 285));
  EXPECT_EQ(client->y(), Widget(form.MainMenu1)->height());
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(MainWindowLayout, MenuHasItsItemsAndTheInfoTextNamesTheProject) {
  TForm1 form;
  const QList<QAction*> menus = Widget(form.MainMenu1)->actions();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->text(), QStringLiteral("Datei"));
  EXPECT_EQ(menus[1]->text(), QStringLiteral("?"));
  const QList<QAction*> file = platform::qt::Menu(form.Datei1)->actions();
  ASSERT_EQ(file.size(), 2);
  EXPECT_EQ(file[0], platform::qt::Action(form.Backup1));
  EXPECT_EQ(file[0]->text(), QStringLiteral("Backup ..."));
  EXPECT_EQ(file[1], platform::qt::Action(form.Beenden1));
  EXPECT_EQ(file[1]->text(), QStringLiteral("Beenden"));
  ASSERT_EQ(platform::qt::Menu(form.N1)->actions().size(), 1);
  EXPECT_EQ(platform::qt::Menu(form.N1)->actions()[0]->text(), QStringLiteral("Über ..."));

  const QStringList lines = Widget(form.Memo1)->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 12);
  EXPECT_EQ(lines[0], QStringLiteral("Programm-Version: 1.0 Beta"));
  for (const int blank : {1, 2, 4, 6, 8, 9}) {
    EXPECT_TRUE(lines[blank].isEmpty()) << blank;
  }
  for (const auto& [line, start] : {std::pair{3, "programmiert von "}, std::pair{5, "Web-Site:   "},
                                    std::pair{7, "Email:          "}}) {
    EXPECT_TRUE(lines[line].startsWith(QString::fromLatin1(start))) << line;
    EXPECT_TRUE(lines[line].contains(QStringLiteral("Sektorwerk"))) << line;
  }
  EXPECT_EQ(lines[10], QStringLiteral("Die Benutzung dieser Software ist auf eigene Gefahr!"));
  EXPECT_EQ(lines[11], QStringLiteral("Ich hafte nicht für Datenverluste oder andere Schäden."));
  EXPECT_TRUE(Widget(form.StatusBar1)->currentMessage().contains(QStringLiteral("Sektorwerk")));
}

TEST(RestoreWindowLayout, ControlsHaveTheirNamesTextsAndBounds) {
  TForm2 form;
  EXPECT_EQ(form.Caption(), "Backup IMG ");
  ExpectControls(*Widget(form), {
                                    {"Edit1", "ClientArea", {8, 24, 185, 21}, nullptr},
                                    {"Button1", "ClientArea", {200, 27, 35, 17}, "..."},
                                    {"Button2", "ClientArea", {80, 128, 75, 25}, "Backup File!"},
                                    {"Edit2", "ClientArea", {8, 72, 185, 21}, nullptr},
                                    {"Button3", "ClientArea", {200, 75, 35, 17}, "..."},
                                    {"FileListBox1", "ClientArea", {8, 160, 145, 25}, nullptr},
                                    {"Button4", "ClientArea", {160, 128, 75, 25}, "Abbrechen"},
                                    {"ProgressBar1", "ClientArea", {8, 104, 225, 16}, nullptr},
                                    {"Label1", "ClientArea", {8, 8, 68, 13}, "Backup-Datei:"},
                                    {"Label2",
                                     "ClientArea",
                                     {8, 56, 206, 13},
                                     "IMG-Datei die wiederhergestellt werden soll:"},
                                });
  const QWidget* window = Widget(form);
  EXPECT_EQ(window->size(), QSize(246, 158));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.FileListBox1.Visible());
  EXPECT_EQ(Widget(form.FileListBox1)->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(form.ProgressBar1.Max(), 100);
  EXPECT_EQ(form.OpenDialog1.Filter().name, "IMG BackupFile (*.dirbak)");
  EXPECT_EQ(form.OpenDialog1.Filter().pattern, "*.dirbak");
  EXPECT_EQ(form.OpenDialog2.Filter().name, "GTA3 IMG File (*.img)");
  EXPECT_EQ(form.OpenDialog2.Filter().pattern, "*.img");
}

TEST(WindowLayout, NoTextIsCutOffAtTheGivenBounds) {
  TForm1 form1;
  TForm2 form2;
  form1.Show();
  form1.ber1Click();  // the info panel too
  form2.Show();
  ExpectTextFits(*Widget(form1));
  ExpectTextFits(*Widget(form2));
  const platform::TRect longest = form2.Label2.Bounds();
  EXPECT_LE(longest.left + longest.width, Widget(form2)->width())
      << "the label stays inside its window";
}

TEST(WindowLayout, BothWindowsAreCentredOnTheScreenAtTheirFinalSize) {
  TForm1 form1;
  TForm2 form2;
  for (platform::TForm* form :
       {static_cast<platform::TForm*>(&form1), static_cast<platform::TForm*>(&form2)}) {
    SCOPED_TRACE(form->Name());
    form->Show();
    QWidget* window = Widget(*form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    const QPoint offset =
        window->frameGeometry().center() - window->screen()->availableGeometry().center();
    EXPECT_LE(std::abs(offset.x()), 1) << offset.x();
    EXPECT_LE(std::abs(offset.y()), 1) << offset.y();
  }
}

}  // namespace
}  // namespace sw::ui
