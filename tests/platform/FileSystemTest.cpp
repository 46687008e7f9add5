#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileStream.h"
#include "tests/support/FaultSeam.h"
#include "tests/support/TempFolder.h"

namespace sw::platform {
namespace {

namespace fs = std::filesystem;

// Every name in folder, hidden ones included.
std::vector<std::string> AllNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class FileSystemTest : public ::testing::Test {
 protected:
  void TearDown() override { test::DisarmFault(); }
  test::TempFolder folder;
};

TEST_F(FileSystemTest, FileExistsOnlyForRegularFiles) {
  test::WriteBytes(folder / "file", "x");
  fs::create_directory(folder.Path() / "sub");
  EXPECT_TRUE(FileExists(folder / "file"));
  EXPECT_FALSE(FileExists(folder / "sub"));
  EXPECT_FALSE(FileExists(folder / "missing"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(FolderExists(folder / "sub"));
  EXPECT_FALSE(FolderExists(folder / "file"));
}

TEST_F(FileSystemTest, FolderServicesReportWhatTheyDid) {
  const std::string sub = folder / "sub";
  EXPECT_TRUE(CreateFolder(sub));
  EXPECT_FALSE(CreateFolder(sub));  // exists already
  test::WriteBytes(sub + "/file", "x");
  EXPECT_FALSE(RemoveEmptyFolder(sub));
  EXPECT_TRUE(FileExists(sub + "/file"));
  EXPECT_TRUE(DeleteFile(sub + "/file"));
  EXPECT_FALSE(DeleteFile(sub + "/file"));
  EXPECT_TRUE(RemoveEmptyFolder(sub));
  EXPECT_FALSE(fs::exists(sub));
}

TEST_F(FileSystemTest, CopyFileOverReplacesTheTargetAndLeavesNoTemporaryFile) {
  test::WriteBytes(folder / "from", "new bytes");
  test::WriteBytes(folder / "to", "old");
  EXPECT_TRUE(CopyFileOver(folder / "from", folder / "to"));
  EXPECT_EQ(test::ReadBytes(folder / "to"), "new bytes");
  EXPECT_EQ(AllNames(folder.Path()), (std::vector<std::string>{"from", "to"}));
}

TEST_F(FileSystemTest, FailedCopyLeavesTheTargetAsItWas) {
  test::WriteBytes(folder / "to", "old");
  EXPECT_FALSE(CopyFileOver(folder / "missing", folder / "to"));
  EXPECT_EQ(test::ReadBytes(folder / "to"), "old");

  // A source of two blocks, failing at each operation in turn: the target is the old file or
  // the whole new one, never a part, and no temporary file stays behind.
  const std::string bytes(2 * CopyBlockSize, 'n');
  test::WriteBytes(folder / "from", bytes);
  for (std::uint64_t k = 1;; ++k) {
    test::WriteBytes(folder / "to", "old");
    test::ArmFault(test::FaultKind::IoError, k);
    const bool copied = CopyFileOver(folder / "from", folder / "to");
    const bool fired = test::FaultFired();
    test::DisarmFault();
    EXPECT_EQ(test::ReadBytes(folder / "to"), copied ? bytes : "old") << k;
    EXPECT_EQ(AllNames(folder.Path()), (std::vector<std::string>{"from", "to"})) << k;
    if (!fired) {
      EXPECT_TRUE(copied);
      EXPECT_GT(k, 3U);  // open, create and the writes were each hit once
      break;
    }
    EXPECT_FALSE(copied) << k;
  }
}

TEST_F(FileSystemTest, MoveNoReplaceNeverReplacesAnExistingFile) {
  test::WriteBytes(folder / "from", "moved");
  test::WriteBytes(folder / "taken", "kept");
  EXPECT_FALSE(MoveNoReplace(folder / "from", folder / "taken"));
  EXPECT_EQ(test::ReadBytes(folder / "taken"), "kept");
  EXPECT_EQ(test::ReadBytes(folder / "from"), "moved");

  EXPECT_TRUE(MoveNoReplace(folder / "from", folder / "free"));
  EXPECT_EQ(test::ReadBytes(folder / "free"), "moved");
  EXPECT_FALSE(fs::exists(folder.Path() / "from"));

  EXPECT_FALSE(MoveNoReplace(folder / "free", folder / "nowhere/free"));
  EXPECT_TRUE(FileExists(folder / "free"));
}

TEST_F(FileSystemTest, ListFolderFilesSkipsFoldersAndHiddenFilesAndSortsIgnoringCase) {
  for (const char* name : {"b.txd", "A.dff", "a.txd", ".hidden", "C"}) {
    test::WriteBytes(folder / name, "x");
  }
  fs::create_directory(folder.Path() / "a_folder");
  EXPECT_EQ(ListFolderFiles(folder.Path()),
            (std::vector<std::string>{"A.dff", "a.txd", "b.txd", "C"}));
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
}

}  // namespace
}  // namespace sw::platform
