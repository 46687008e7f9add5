#include "platform/gui/OpenDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "platform/gui/Text.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/GuiTestSupport.h"

namespace sw::platform {
namespace {

TEST(OpenDialog, FilterIsReadAsNameThenPattern) {
  const FileFilter filter = FileFilter::Parse(QStringLiteral("IMG Dateien (*.img)|*.img"));
  EXPECT_EQ(filter.name, QStringLiteral("IMG Dateien (*.img)"));
  EXPECT_EQ(filter.pattern, QStringLiteral("*.img"));
  EXPECT_EQ(filter.QtNameFilter(), QStringLiteral("IMG Dateien (*.img) (*.img)"));
  EXPECT_EQ(FileFilter::Parse(QStringLiteral("Bilder|*.png;*.bmp")).QtNameFilter(),
            QStringLiteral("Bilder (*.png *.bmp)"));
}

TEST(OpenDialog, ExecuteTakesTheConfirmedPathAndCancelKeepsTheLastOne) {
  TOpenDialog dialog(nullptr, QStringLiteral("GTA3 IMG File (*.img)|*.img"));
  test::FileDialogs().Answer("/spiel/models/gta3.img");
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
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      return;
    }
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) {
      dialog->reject();
      return;
    }
    if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
      shownFilter = types->currentText();
    }
    name->setText(ToQString(typed));
    typedIn = true;
    QTest::keyClick(name, Qt::Key_Return);
    if (dialog->isVisible()) {
      dialog->reject();  // it refused the name; end the test instead of waiting
    }
  });
  const std::optional<std::string> chosen = FileDialogBoxPresenter().ChooseFile(
      nullptr, FileFilter::Parse(QStringLiteral("IMG Dateien (*.img)|*.img")));
  ASSERT_TRUE(typedIn);
  EXPECT_EQ(chosen, typed);
  EXPECT_EQ(shownFilter, QStringLiteral("IMG Dateien (*.img)"));
}

}  // namespace
}  // namespace sw::platform
