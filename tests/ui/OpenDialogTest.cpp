/*
 * Checks the path from a filter string to the file a user picks. A string "name|pattern" is parsed
 * into a FileFilter, which is turned into Qt's name filter and shown by the dialog. The first two
 * tests need no real dialog: the second queues its answers beforehand and looks at what the dialog
 * object keeps. The last opens a real QFileDialog and works it from a callback while ChooseFile is
 * waiting.
 */
#include "platform/gui/OpenDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "platform/gui/Controls.h"
#include "platform/gui/qt/FileDialogBoxPresenter.h"
#include "platform/gui/qt/QtControls.h"
#include "platform/gui/qt/Text.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/GuiTestSupport.h"

namespace sw::platform {
namespace {

TEST(OpenDialog, FilterIsReadAsNameThenPattern) {
  const FileFilter filter = FileFilter::Parse("IMG Dateien (*.img)|*.img");
  EXPECT_EQ(filter.name, "IMG Dateien (*.img)");
  EXPECT_EQ(filter.pattern, "*.img");
  // The pattern is appended to the name even when the name already spells it out, so "(*.img)"
  // appears twice here.
  EXPECT_EQ(qt::NameFilter(filter), QStringLiteral("IMG Dateien (*.img) (*.img)"));
  // Qt separates patterns by spaces, so the semicolon in "*.png;*.bmp" has to become one.
  EXPECT_EQ(qt::NameFilter(FileFilter::Parse("Bilder|*.png;*.bmp")),
            QStringLiteral("Bilder (*.png *.bmp)"));
}

TEST(OpenDialog, ExecuteTakesTheConfirmedPathAndCancelKeepsTheLastOne) {
  const TForm owner("Owner", "", 100, 100);
  TOpenDialog dialog(owner, "GTA3 IMG File (*.img)|*.img");
  test::FileDialogs().Answer("/spiel/models/gta3.img");
  // Answers are used up in the order queued: the path goes to the first Execute, the cancel to the
  // second.
  test::FileDialogs().Answer(std::nullopt);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "/spiel/models/gta3.img");
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "/spiel/models/gta3.img");
  EXPECT_EQ(test::FileDialogs().Filters(),
            QStringList(2, QStringLiteral("GTA3 IMG File (*.img) (*.img)")));
}

// The real dialog, driven as a person would: a typed name of a file that does not exist is
// taken, and the filter shows by its own name.
TEST(OpenDialog, RealDialogTakesATypedNameOfAFileThatDoesNotExist) {
  const test::TempFolder folder;
  const std::string typed = folder / "fehlt.img";
  QString shownFilter;
  bool typedIn = false;
  test::WhenModalShown<QFileDialog>([&](QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
      shownFilter = types->currentText();
    }
    name->setText(ToQString(typed));
    typedIn = true;
    QTest::keyClick(name, Qt::Key_Return);
  });
  const std::optional<std::string> chosen =
      FileDialogBoxPresenter().ChooseFile(nullptr, FileFilter::Parse("IMG Dateien (*.img)|*.img"));
  // An ASSERT in the callback leaves just the callback, so this flag shows whether the name was
  // really typed.
  ASSERT_TRUE(typedIn);
  EXPECT_EQ(chosen, typed);
  EXPECT_EQ(shownFilter, QStringLiteral("IMG Dateien (*.img)"));
}

}  // namespace
}  // namespace sw::platform
