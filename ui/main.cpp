// The program's entry: the application with its title, the main window, the hidden restore
// window, and the message loop until the main window closes.
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/gui/Application.h"
#include "ui/AppIcon.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/WindowTexts.h"

int main(int argc, char** argv) {
  sw::platform::Application app(argc, argv);
  app.SetTitle(QString::fromUtf8(sw::ui::ApplicationTitle));
  app.setApplicationName(QStringLiteral("sektorwerk"));
  app.setDesktopFileName(QStringLiteral("sektorwerk"));
  app.setWindowIcon(sw::ui::AppIcon());

  // The windows speak German; so do Qt's own dialogs and buttons, where its texts are installed.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }

  sw::ui::TForm1 Form1;
  sw::ui::TForm2 Form2;
  Form1.SetRestoreWindow(&Form2);
  Form1.show();
  return QApplication::exec();
}
