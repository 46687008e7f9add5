// The folder questions of the windows and the command line, and the order of names.
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace sw::platform {
namespace {

namespace fs = std::filesystem;

// A link counts as what it leads to, so a link to a file is a file here. An empty path is simply
// not there and raises no error.
TEST(FileSystemTest, FileExistsOnlyForRegularFilesAndFolderExistsOnlyForFolders) {
  const test::TempFolder folder;
  test::WriteBytes(folder / "file", "x");
  fs::create_directory(folder.Path() / "sub");
  EXPECT_TRUE(FileExists(folder / "file"));
  if (test::CanMakeLinks()) {
    test::MakeLink(folder / "file", folder / "link");
    EXPECT_TRUE(FileExists(folder / "link"));  // names a file
  }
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
  test::MarkHidden(folder / ".hidden");
  fs::create_directory(folder.Path() / "a_folder");
  fs::create_directory(folder.Path() / ".hidden_folder");
  test::MarkHidden(folder / ".hidden_folder");
  // The expected order ignores case: in byte order "C" would come before "a.txd". The link is
  // added at the end because "d-link" sorts behind "C".
  std::vector<std::string> files = {"A.dff", "a.txd", "b.txd", "C"};
  if (test::CanMakeLinks()) {
    test::MakeLink(folder / "C", folder / "d-link");
    // A link that leads nowhere is neither a file nor a folder, so it must be missing from the
    // list.
    test::MakeLink(folder / "nowhere", folder / "e-dangling");
    files.emplace_back("d-link");
  }
  EXPECT_EQ(ListFolderFiles(folder.Path()), files);
  EXPECT_EQ(ListSubFolders(folder.Path()), (std::vector<std::string>{"a_folder"}));
  // A missing folder gives an empty list, so callers cannot tell it from an empty one.
  EXPECT_TRUE(ListFolderFiles(folder / "missing").empty());
}

// Names that differ only in case still need a fixed order. "ABC" comes before "abc" because "A"
// has the smaller byte, and the reverse is false. A name is never less than itself, as std::sort
// requires.
TEST(NameOrderTest, NamesEqualButForCaseFallBackToByteOrder) {
  EXPECT_TRUE(NameLessIgnoringCase("a", "B"));
  EXPECT_TRUE(NameLessIgnoringCase("B", "c"));
  EXPECT_TRUE(NameLessIgnoringCase("ab", "abc"));
  EXPECT_TRUE(NameLessIgnoringCase("ABC", "abc"));
  EXPECT_FALSE(NameLessIgnoringCase("abc", "ABC"));
  EXPECT_FALSE(NameLessIgnoringCase("abc", "abc"));
}

}  // namespace
}  // namespace sw::platform
