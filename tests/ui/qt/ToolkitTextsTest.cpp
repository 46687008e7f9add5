// Qt's own texts in the system's language; run with it set to German (LANG=de_DE.UTF-8).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

#include "platform/gui/qt/ToolkitTexts.h"

namespace sw::platform {
namespace {

TEST(ToolkitTexts, QtsOwnDialogsSpeakTheSystemsLanguage) {
  ASSERT_EQ(QLocale::system().language(), QLocale::German) << "the test runs with LANG=de_DE";
  // The application object has installed Qt's German texts; the buttons of Qt's own dialogs
  // read them.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"),
            QStringLiteral("Datei&name:"));
}

TEST(ToolkitTexts, ALanguageWithoutQtTextsLoadsNone) {
  EXPECT_NE(LoadToolkitTexts(QLocale(QLocale::German, QLocale::Germany)), nullptr);
  EXPECT_EQ(LoadToolkitTexts(QLocale(QLocale::Esperanto)), nullptr);
}

}  // namespace
}  // namespace sw::platform
