#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace sw::platform {
namespace {

namespace fs = std::filesystem;

TEST(FileSystemTest, FileExistsOnlyForRegularFilesAndFolderExistsOnlyForFolders) {
  const test::TempFolder folder;
  test::WriteBytes(folder / "file", "x");
  fs::create_directory(folder.Path() / "sub");
  fs::create_symlink(folder / "file", folder.Path() / "link");
  EXPECT_TRUE(FileExists(folder / "file"));
  EXPECT_TRUE(FileExists(folder / "link"));  // names a file
  EXPECT_FALSE(FileExists(folder / "sub"));
  EXPECT_FALSE(FileExists(folder / "missing"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(FolderExists(folder / "sub"));
  EXPECT_FALSE(FolderExists(folder / "file"));
}

TEST(FileSystemTest, ListsShowVisibleFilesAndFoldersSortedIgnoringCase) {
  const test::TempFolder folder;
  for (const char* name : {"b.txd", "A.dff", "a.txd", ".hidden", "C"}) {
    test::WriteBytes(folder / name, "x");
  }
  fs::create_directory(folder.Path() / "a_folder");
  fs::create_directory(folder.Path() / ".hidden_folder");
  fs::create_symlink(folder / "C", folder.Path() / "d-link");
  fs::create_symlink(folder / "nowhere", folder.Path() / "e-dangling");
  EXPECT_EQ(ListFolderFiles(folder.Path()),
            (std::vector<std::string>{"A.dff", "a.txd", "b.txd", "C", "d-link"}));
  EXPECT_EQ(ListSubFolders(folder.Path()), (std::vector<std::string>{"a_folder"}));
  EXPECT_TRUE(ListFolderFiles(folder / "missing").empty());
}

TEST(NameOrderTest, NamesEqualButForCaseFallBackToByteOrder) {
  EXPECT_TRUE(NameLessIgnoringCase("a", "B"));
  EXPECT_TRUE(NameLessIgnoringCase("B", "c"));
  EXPECT_TRUE(NameLessIgnoringCase("ab", "abc"));
  EXPECT_TRUE(NameLessIgnoringCase("ABC", "abc"));
  EXPECT_FALSE(NameLessIgnoringCase("abc", "ABC"));
  EXPECT_FALSE(NameLessIgnoringCase("abc", "abc"));
  EXPECT_TRUE(EqualIgnoringCase("A.TXD", "a.txd"));
  EXPECT_FALSE(EqualIgnoringCase("a.txd", "a.txd."));
}

}  // namespace
}  // namespace sw::platform
