// The open dialog on Qt: its filter, what it takes and keeps, and the real dialog driven.
#include "platform/gui/OpenDialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include "platform/gui/Controls.h"
#include "platform/gui/qt/FileDialogBoxPresenter.h"
#include "platform/gui/qt/QtControls.h"
#include "platform/gui/qt/Text.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/qt/ModalBoxes.h"

namespace sw::platform {
namespace {

TEST(OpenDialog, FilterIsReadAsNameThenPattern) {
  const FileFilter filter = FileFilter::Parse("IMG Dateien (*.img)|*.img");
  EXPECT_EQ(filter.name, "IMG Dateien (*.img)");
  EXPECT_EQ(filter.pattern, "*.img");
  EXPECT_EQ(qt::NameFilter(filter), QStringLiteral("IMG Dateien (*.img) (*.img)"));
  EXPECT_EQ(qt::NameFilter(FileFilter::Parse("Bilder|*.png;*.bmp")),
            QStringLiteral("Bilder (*.png *.bmp)"));
}

TEST(OpenDialog, ExecuteTakesTheConfirmedPathAndCancelKeepsTheLastOne) {
  const TForm owner("Owner", "", 100, 100);
  TOpenDialog dialog(owner, "GTA3 IMG File (*.img)|*.img");
  test::FileDialogs().Answer("/spiel/models/gta3.img");
  test::FileDialogs().Answer(std::nullopt);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "/spiel/models/gta3.img");
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "/spiel/models/gta3.img");
  EXPECT_EQ(test::FileDialogs().Filters(),
            std::vector<std::string>(2, "GTA3 IMG File (*.img)|*.img"));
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
  ASSERT_TRUE(typedIn);
  EXPECT_EQ(chosen, typed);
  EXPECT_EQ(shownFilter, QStringLiteral("IMG Dateien (*.img)"));
}

// The size, type and date columns of the detail view show their texts whole, beside a name
// column that keeps room for a name.
TEST(OpenDialog, RealDialogShowsItsColumnsUncut) {
  const test::TempFolder folder;
  test::WriteBytes(folder.Path() / "gta3.img", std::string(192, 'x'));
  test::WriteBytes(folder.Path() / "gta3.dirbak", std::string(1500000, 'x'));
  std::filesystem::create_directory(folder.Path() / "models");
  test::WhenModalShown<QFileDialog>([&](QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible()) << "the dialog shows its details";
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    // The folder's rows come in from the model's own thread.
    ASSERT_TRUE(test::SpinUntil([&] { return model->rowCount(root) == 3; }))
        << model->rowCount(root) << " rows in " << dialog.directory().path().toStdString();
    const QHeaderView* header = view->header();
    const int padding = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2;
    for (int column = 1; column < 4; ++column) {
      for (int row = 0; row < model->rowCount(root); ++row) {
        const QString text = model->index(row, column, root).data().toString();
        EXPECT_LE(view->fontMetrics().horizontalAdvance(text) + padding,
                  header->sectionSize(column))
            << text.toStdString();
      }
      EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
    }
    EXPECT_GE(header->sectionSize(0), view->fontMetrics().horizontalAdvance(
                                          QStringLiteral("eine_recht_lange_datei.dirbak")));
    dialog.reject();
  });
  // The dialog opens at the current folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  const std::optional<std::string> chosen =
      FileDialogBoxPresenter().ChooseFile(nullptr, FileFilter::Parse("Alle Dateien|*"));
  std::filesystem::current_path(before);
  EXPECT_FALSE(chosen);
}

}  // namespace
}  // namespace sw::platform
