// The drive box, the folder list and the file list, linked as the main window links them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/Controls.h"
#include "platform/gui/DirectoryListBox.h"
#include "platform/gui/DriveComboBox.h"
#include "platform/gui/FileListBox.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/Screen.h"

namespace sw::platform {
namespace {

using Names = std::vector<std::string>;

using sw::test::HeldKey;

// A folder with files of mixed case, a hidden file, sub-folders and a hidden sub-folder.
class FolderTrioTest : public ::testing::Test {
 protected:
  // The fixture fills the folder first and then chains the controls: drives holds dirList, and
  // dirList holds fileList. A test that calls dirList.SetDirectory can therefore expect the file
  // list and the drive box to follow without setting either.
  FolderTrioTest() {
    for (const char* name : {"b.txd", "A.dff", "c.TXD", ".hidden", "a.col"}) {
      test::WriteBytes(folder.Path() / name, name);
    }
    for (const char* name : {"Models", "audio", ".cache"}) {
      std::filesystem::create_directory(folder.Path() / name);
    }
    // A leading dot hides a name by Unix convention only; Windows keeps hidden as an attribute of
    // the file, so the two dot names are marked as well.
    test::MarkHidden(folder.Path() / ".hidden");
    test::MarkHidden(folder.Path() / ".cache");
    test::WriteBytes(folder.Path() / "Models" / "gta3.img", "img");
    dirList.SetFileList(&fileList);
    drives.SetDirList(&dirList);
  }

  // Members are built in this order and destroyed in reverse: the controls take host in their
  // constructors, so host must stay above them, and folder outlives them all.
  const test::TempFolder folder;
  TForm host{"Host", "", 320, 200};
  TFileListBox fileList{host, "FileListBox1", {160, 8, 145, 153}, 13, ListSelection::Extended};
  TDirectoryListBox dirList{host, "DirectoryListBox1", {8, 8, 145, 129}, 16};
  TDriveComboBox drives{host, "DriveComboBox1", {8, 144, 145, 19}};
};

// The lines below the current folder's own line.
Names SubFolderLines(const TDirectoryListBox& list) {
  // Counts on the selected row being the current folder's own: with the folder at row 2 of 5
  // lines, rows 3 and 4 are returned. With nothing selected (-1) it would return every line, path
  // included.
  Names lines;
  for (int row = list.ItemIndex() + 1; row < list.Count(); ++row) {
    lines.push_back(list.Lines()[static_cast<std::size_t>(row)].text);
  }
  return lines;
}

TEST_F(FolderTrioTest, FileListShowsOnlyVisibleFilesSortedWithoutRegardToCase) {
  fileList.SetFolder(folder.Path());
  // "a.col" precedes "A.dff" because c comes before d once case is ignored; a sort by bytes would
  // put "A.dff" first.
  EXPECT_EQ(fileList.Names(), (Names{"a.col", "A.dff", "b.txd", "c.TXD"}));
  EXPECT_EQ(fileList.Folder(), folder.Path());

  // Written after the list was read, with a digit in front so that it sorts before every letter
  // and must turn up first after Update.
  test::WriteBytes(folder.Path() / "0new.txd", "x");
  EXPECT_EQ(fileList.Names().size(), 4U) << "the list is read when asked, not on its own";
  fileList.Update();
  EXPECT_EQ(fileList.Names().front(), "0new.txd");
}

TEST_F(FolderTrioTest, SelectedNamesComeInTheListsOrderWhateverTheOrderOfSelecting) {
  fileList.SetFolder(folder.Path());
  host.Show();
  (void)sw::test::Shown(host);
  using sw::test::ClickLine;
  // Rows are picked in the order 3, 0, 2 and must come back as 0, 2, 3.
  ClickLine(fileList, 3);
  ClickLine(fileList, 0, HeldKey::Control);
  ClickLine(fileList, 2, HeldKey::Control);
  EXPECT_EQ(fileList.SelectedNames(), (Names{"a.col", "b.txd", "c.TXD"}));
  // A plain click drops the earlier selection and makes row 1 the start of the range that Shift
  // extends to row 3.
  ClickLine(fileList, 1);
  ClickLine(fileList, 3, HeldKey::Shift);
  EXPECT_EQ(fileList.SelectedNames(), (Names{"A.dff", "b.txd", "c.TXD"}));
  // Control on a line already selected takes only that line out again.
  ClickLine(fileList, 2, HeldKey::Control);
  EXPECT_EQ(fileList.SelectedNames(), (Names{"A.dff", "c.TXD"}));
  EXPECT_EQ(sw::test::LineHeight(fileList, 1), 13);
  for (int row = 0; row < fileList.Count(); ++row) {
    EXPECT_EQ(sw::test::LineText(fileList, row), fileList.Names()[static_cast<std::size_t>(row)]);
  }
}

// What the file manager drops reaches a list only once the list takes drops: every path as it
// was given (a byte that is no UTF-8 too), in its order.
TEST_F(FolderTrioTest, AListTakesDroppedPathsAsGivenOnceItAcceptsDrops) {
  fileList.SetFolder(folder.Path());
  host.Show();
  std::vector<Names> drops;
  fileList.OnDropFiles = [&](const Names& paths) { drops.push_back(paths); };
  // The paths are deliberately unsorted and include a folder and a name that was never created, so
  // sorting, filtering or checking on the way would show. The byte e4 followed by "r" is not valid
  // UTF-8.
  const Names paths{folder / "b.txd", folder / "Models", folder / "b\xe4r.txd", folder / "A.dff"};
  sw::test::DropFiles(fileList, paths);
  EXPECT_TRUE(drops.empty()) << "a list takes no drops until it is told to";
  fileList.AcceptFileDrops();
  sw::test::DropFiles(fileList, paths);
  // Exactly one entry also shows that the first drop was not kept back and delivered late.
  ASSERT_EQ(drops.size(), 1U);
  EXPECT_EQ(drops[0], paths);
}

TEST_F(FolderTrioTest, FolderListShowsThePathDownToItsFolderThenItsSubFolders) {
  dirList.SetDirectory(folder.Path());
  ASSERT_GE(dirList.Count(), 2);
  const std::string root = folder.Path().root_path().string();
  EXPECT_EQ(dirList.Lines()[0].text, root);
  EXPECT_EQ(sw::test::LineText(dirList, 0), root);
  EXPECT_EQ(dirList.FolderAt(dirList.ItemIndex()), folder.Path());
  EXPECT_EQ(dirList.Lines()[static_cast<std::size_t>(dirList.ItemIndex())].text,
            folder.Path().filename().string());
  // Without regard to case "audio" precedes "Models", and the hidden ".cache" is left out.
  EXPECT_EQ(SubFolderLines(dirList), (Names{"audio", "Models"}));

  // Each step of the path one level deeper; the sub-folders one deeper than their folder.
  for (int row = 0; row < dirList.Count(); ++row) {
    const int level = dirList.Lines()[static_cast<std::size_t>(row)].level;
    // With the folder at row 3, rows 0 to 3 have levels 0 to 3, and each row after it has level 4,
    // where min stops the count.
    EXPECT_EQ(level, std::min(row, dirList.ItemIndex() + 1)) << "row " << row;
  }
  EXPECT_EQ(fileList.Folder(), folder.Path());
}

TEST_F(FolderTrioTest, OpeningAFolderByEnterOrDoubleClickShowsItsFiles) {
  dirList.SetDirectory(folder.Path());
  host.Show();
  (void)sw::test::Shown(host);

  // The sub-folders follow the current line in sorted order: "audio" at +1, "Models" at +2.
  dirList.SetItemIndex(dirList.ItemIndex() + 2);  // "Models"
  sw::test::PressEnter(dirList);
  EXPECT_EQ(dirList.Directory(), folder.Path() / "Models");
  EXPECT_EQ(fileList.Names(), (Names{"gta3.img"}));
  EXPECT_TRUE(SubFolderLines(dirList).empty());

  // Back up to the parent by its line in the path.
  const int parent = dirList.ItemIndex() - 1;
  sw::test::ClickLine(dirList, parent);
  EXPECT_EQ(dirList.Directory(), folder.Path() / "Models") << "a single click opens nothing";
  // The same row still stands for the parent, since the single click left the list in "Models".
  sw::test::DoubleClickLine(dirList, parent);
  EXPECT_EQ(dirList.Directory(), folder.Path());
  EXPECT_EQ(fileList.Names(), (Names{"a.col", "A.dff", "b.txd", "c.TXD"}));
}

TEST_F(FolderTrioTest, AFolderThatIsGoneFallsBackToTheNearestOneAboveIt) {
  // Neither of the last two parts exists, so the list has to climb two levels, not just one.
  dirList.SetDirectory(folder.Path() / "nicht-da" / "tief");
  EXPECT_EQ(dirList.Directory(), folder.Path());
  // Appending an empty part leaves a separator at the end of the path. std::filesystem compares
  // "Models/" and "Models" as different, so the list must have dropped it.
  dirList.SetDirectory(folder.Path() / "Models" / "");
  EXPECT_EQ(dirList.Directory(), folder.Path() / "Models");
}

TEST_F(FolderTrioTest, DriveBoxListsTheRootFirstAndFollowsAndMovesTheFolderList) {
  ASSERT_FALSE(drives.Drives().empty());
#ifdef _WIN32
  const std::filesystem::path first = drives.Drives().front();
  EXPECT_EQ(first, first.root_path()) << "a drive letter's root";
#else
  const std::filesystem::path first("/");
  EXPECT_EQ(drives.Drives().front(), first);
#endif

  dirList.SetDirectory(folder.Path());
  // Stops the test before an index of -1 is cast to a huge std::size_t below.
  ASSERT_GE(drives.ItemIndex(), 0);
  const std::filesystem::path volume =
      drives.Drives()[static_cast<std::size_t>(drives.ItemIndex())];
  // rfind from position 0 can match only at the start, so this asks whether the folder's path
  // begins with the volume's.
  EXPECT_EQ(folder.Path().string().rfind(volume.string(), 0), 0U)
      << volume << " does not hold " << folder.Path();

  drives.ChooseDrive(0);
  EXPECT_EQ(dirList.Directory(), first);
  EXPECT_EQ(fileList.Folder(), first);
  // A root has a single path line, so all other lines must be sub-folders. Their number depends on
  // the machine and is therefore taken from the list itself.
  EXPECT_EQ(dirList.Count(), 1 + static_cast<int>(SubFolderLines(dirList).size()));
}

}  // namespace
}  // namespace sw::platform
