#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/DirectoryListBox.h"
#include "platform/gui/DriveComboBox.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/ListItemDelegate.h"
#include "tests/support/TempFolder.h"

namespace sw::platform {
namespace {

using Names = std::vector<std::string>;

// A folder with files of mixed case, a hidden file, sub-folders and a hidden sub-folder.
class FolderTrioTest : public ::testing::Test {
 protected:
  FolderTrioTest() {
    for (const char* name : {"b.txd", "A.dff", "c.TXD", ".hidden", "a.col"}) {
      test::WriteBytes(folder.Path() / name, name);
    }
    for (const char* name : {"Models", "audio", ".cache"}) {
      std::filesystem::create_directory(folder.Path() / name);
    }
    test::WriteBytes(folder.Path() / "Models" / "gta3.img", "img");
    fileList.setSelectionMode(QAbstractItemView::ExtendedSelection);
    dirList.SetFileList(&fileList);
    drives.SetDirList(&dirList);
  }

  const test::TempFolder folder;
  TFileListBox fileList{nullptr, 13};
  TDirectoryListBox dirList{nullptr, 16};
  TDriveComboBox drives{nullptr};
};

// The lines below the current folder's own line.
Names SubFolderLines(const TDirectoryListBox& list) {
  Names lines;
  for (int row = list.currentRow() + 1; row < list.count(); ++row) {
    lines.push_back(list.item(row)->text().toStdString());
  }
  return lines;
}

TEST_F(FolderTrioTest, FileListShowsOnlyVisibleFilesSortedWithoutRegardToCase) {
  fileList.SetFolder(folder.Path());
  EXPECT_EQ(fileList.Names(), (Names{"a.col", "A.dff", "b.txd", "c.TXD"}));
  EXPECT_EQ(fileList.Folder(), folder.Path());

  test::WriteBytes(folder.Path() / "0new.txd", "x");
  EXPECT_EQ(fileList.Names().size(), 4U) << "the list is read when asked, not on its own";
  fileList.Update();
  EXPECT_EQ(fileList.Names().front(), "0new.txd");
}

TEST_F(FolderTrioTest, SelectedNamesComeInTheListsOrderWhateverTheOrderOfSelecting) {
  fileList.SetFolder(folder.Path());
  fileList.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fileList));
  const auto click = [this](int row, Qt::KeyboardModifiers modifiers) {
    const QRect rect = fileList.visualItemRect(fileList.item(row));
    QTest::mouseClick(fileList.viewport(), Qt::LeftButton, modifiers, rect.center());
  };
  click(3, Qt::NoModifier);
  click(0, Qt::ControlModifier);
  click(2, Qt::ControlModifier);
  EXPECT_EQ(fileList.SelectedNames(), (Names{"a.col", "b.txd", "c.TXD"}));
  click(1, Qt::NoModifier);
  click(3, Qt::ShiftModifier);
  EXPECT_EQ(fileList.SelectedNames(), (Names{"A.dff", "b.txd", "c.TXD"}));
  click(2, Qt::ControlModifier);
  EXPECT_EQ(fileList.SelectedNames(), (Names{"A.dff", "c.TXD"}));
  EXPECT_EQ(fileList.visualItemRect(fileList.item(1)).height(), 13);
}

TEST_F(FolderTrioTest, FolderListShowsThePathDownToItsFolderThenItsSubFolders) {
  dirList.SetDirectory(folder.Path());
  ASSERT_GE(dirList.count(), 2);
  EXPECT_EQ(dirList.item(0)->text().toStdString(), "/");
  EXPECT_EQ(dirList.FolderAt(dirList.currentRow()), folder.Path());
  EXPECT_EQ(dirList.item(dirList.currentRow())->text().toStdString(),
            folder.Path().filename().string());
  EXPECT_EQ(SubFolderLines(dirList), (Names{"audio", "Models"}));

  // Each step of the path one level deeper; the sub-folders one deeper than their folder.
  for (int row = 0; row < dirList.count(); ++row) {
    const int level = dirList.item(row)->data(ListItemDelegate::LevelRole).toInt();
    EXPECT_EQ(level, std::min(row, dirList.currentRow() + 1)) << "row " << row;
  }
  EXPECT_EQ(fileList.Folder(), folder.Path());
}

TEST_F(FolderTrioTest, OpeningAFolderByEnterOrDoubleClickShowsItsFiles) {
  dirList.SetDirectory(folder.Path());
  dirList.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dirList));

  dirList.setCurrentRow(dirList.currentRow() + 2);  // "Models"
  QTest::keyClick(&dirList, Qt::Key_Return);
  EXPECT_EQ(dirList.Directory(), folder.Path() / "Models");
  EXPECT_EQ(fileList.Names(), (Names{"gta3.img"}));
  EXPECT_TRUE(SubFolderLines(dirList).empty());

  // Back up to the parent by its line in the path.
  const QRect parent = dirList.visualItemRect(dirList.item(dirList.currentRow() - 1));
  // A double click is a click and then the second press (Qt's item views need the first).
  QTest::mouseClick(dirList.viewport(), Qt::LeftButton, Qt::NoModifier, parent.center());
  EXPECT_EQ(dirList.Directory(), folder.Path() / "Models") << "a single click opens nothing";
  QTest::mouseDClick(dirList.viewport(), Qt::LeftButton, Qt::NoModifier, parent.center());
  EXPECT_EQ(dirList.Directory(), folder.Path());
  EXPECT_EQ(fileList.Names(), (Names{"a.col", "A.dff", "b.txd", "c.TXD"}));
}

TEST_F(FolderTrioTest, AFolderThatIsGoneFallsBackToTheNearestOneAboveIt) {
  dirList.SetDirectory(folder.Path() / "nicht-da" / "tief");
  EXPECT_EQ(dirList.Directory(), folder.Path());
  dirList.SetDirectory(folder.Path() / "Models" / "");
  EXPECT_EQ(dirList.Directory(), folder.Path() / "Models");
}

TEST_F(FolderTrioTest, DriveBoxListsTheRootFirstAndFollowsAndMovesTheFolderList) {
  ASSERT_FALSE(drives.Drives().empty());
  EXPECT_EQ(drives.Drives().front(), std::filesystem::path("/"));

  dirList.SetDirectory(folder.Path());
  ASSERT_GE(drives.currentIndex(), 0);
  const std::filesystem::path volume =
      drives.Drives()[static_cast<std::size_t>(drives.currentIndex())];
  EXPECT_EQ(folder.Path().string().rfind(volume.string(), 0), 0U)
      << volume << " does not hold " << folder.Path();

  drives.ChooseDrive(0);
  EXPECT_EQ(dirList.Directory(), std::filesystem::path("/"));
  EXPECT_EQ(fileList.Folder(), std::filesystem::path("/"));
  EXPECT_EQ(dirList.count(), 1 + static_cast<int>(SubFolderLines(dirList).size()));
}

}  // namespace
}  // namespace sw::platform
