// What only the Windows disk has: names in the ANSI code page, device names, share modes
// between processes and hidden attributes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/PathRules.h"
#include "platform/StagedName.h"
#include "platform/win32/WindowsNames.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace sw::platform {
namespace {

namespace fs = std::filesystem;

// Names that only the wide calls can make: no character of the ANSI code page stands for one
// of their characters, though a best-fit conversion would put one in its place and so name
// another file.
struct WideOnlyName {
  const wchar_t* name;
  const char* bestFit;  // the name a best fit makes of it in code page 1252; none without one
  const char* what;
};
const WideOnlyName kWideOnlyNames[] = {
    {L"\u4e00.txd", nullptr, "a character of no 8-bit code page"},
    {L"\u0100.txd", "A.txd", "A with macron, best fit A"},
    {L"a\uff0etxd", "a.txd", "fullwidth full stop, best fit ."},
    {L"..\u2215a.txd", "../a.txd", "division slash, best fit /: into the folder above"},
};

// Whether the row holds here: its best fit is that of code page 1252.
bool Holds(const WideOnlyName& row) {
  // A row without a best fit holds under every code page. The others name the file that code page
  // 1252 would make of them, so under another one the neighbour file would prove nothing.
  return row.bestFit == nullptr || ::GetACP() == 1252;
}

class WindowsDiskTest : public ::testing::Test {
 protected:
  Disk& disk = HostDisk();
  test::TempFolder folder;

  // Every operation that takes a path, each expected to refuse path as an invalid name.
  void ExpectEveryOperationRefuses(const fs::path& path) {
    SCOPED_TRACE(path.string());
    // These operations report a failure by throwing FileError. The ones further down return the
    // DiskError instead, so they are checked one by one.
    const std::vector<std::function<void()>> throwing = {
        [&] { disk.Open(path, OpenMode::ReadExisting); },
        [&] { disk.Open(path, OpenMode::WriteExisting); },
        [&] { disk.Open(path, OpenMode::CreateReadWrite); },
        [&] { disk.Stage(path); },
        [&] { disk.Lock(path); },
    };
    for (const auto& operation : throwing) {
      try {
        operation();
        ADD_FAILURE() << "an operation took the name";
      } catch (const FileError& e) {
        EXPECT_EQ(e.Error().kind, DiskError::InvalidName) << e.what();
        // The user's text has to name the reason as well, not just the error kind that the program
        // reads.
        EXPECT_NE(std::string(e.what()).find("ungültiger Name"), std::string::npos) << e.what();
      }
    }
    EntryStatus status;
    std::vector<FolderEntry> entries;
    EXPECT_EQ(disk.Status(path, true, status), DiskError::InvalidName);
    EXPECT_EQ(disk.Delete(path), DiskError::InvalidName);
    EXPECT_EQ(disk.CreateFolder(path), DiskError::InvalidName);
    EXPECT_EQ(disk.RemoveFolder(path), DiskError::InvalidName);
    EXPECT_EQ(disk.List(path, entries), DiskError::InvalidName);
    // Here the refused name is the target. No test creates the source x, so an answer about a
    // missing file would mean that the target's name was not checked first.
    EXPECT_EQ(disk.RenameNoReplace(folder / "x", path), DiskError::InvalidName);
  }
};

TEST(WindowsPathTest, TheHostsPathRulesAreTheWindowsOnes) {
  // The addresses are compared: the host's rules have to be the very same object, not an equal
  // set.
  EXPECT_EQ(&PathRules::Host(), &PathRules::Windows());
}

TEST(WindowsPathTest, APathMadeFromTextHoldsEachByteAsOneCharacter) {
  // The disk takes a path's bytes back from its wide form; this holds while the program never
  // sets a locale of the C library.
  for (int byte = 1; byte < 256; ++byte) {
    // Bytes from 128 on are negative where char is signed; the cast keeps their bits, so each
    // value makes the trip as one character. Zero is left out by the loop.
    const std::string text = "a" + std::string(1, static_cast<char>(byte));
    EXPECT_EQ(win32::PathBytes(fs::path(text)), text) << byte;
  }
  // A character that fits in no byte gives no text at all, rather than a substitute that could
  // name another file.
  EXPECT_EQ(win32::PathBytes(fs::path(L"a\u4e00")), std::nullopt);
}

TEST_F(WindowsDiskTest, DeviceNamesAreRefusedInEveryPartAndForEveryOperation) {
  // The list varies what must not matter: upper or lower case, one or more extensions, a space
  // before the dot and a dot at the end.
  for (const char* name : {"NUL", "nul.txt", "CON", "con.dir", "PRN", "AUX", "aux .txd", "COM1",
                           "com9.img", "LPT1", "Lpt9.x.y", "CONIN$", "NUL."}) {
    ExpectEveryOperationRefuses(folder / name);
  }
  // The device name stands as a folder in the middle of the path, so checking the last part alone
  // would let it through.
  ExpectEveryOperationRefuses(folder / "NUL\\gta3.img");
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "a refused name was created";
}

TEST_F(WindowsDiskTest, NamesThatOnlyLookLikeDevicesAreFiles) {
  // Each name is one step away from a device: a longer stem, a second digit, the digit 0 or a
  // letter in front.
  for (const char* name : {"CONSOLE.txd", "nul_.txd", "COM10", "LPT0.img", "aux2", "xNUL"}) {
    SCOPED_TRACE(name);
    EXPECT_NO_THROW(disk.Open(folder / name, OpenMode::CreateReadWrite));
    // A device would open without leaving a file, so the regular file shows that the name reached
    // the disk.
    EXPECT_TRUE(fs::is_regular_file(folder / name));
  }
}

TEST_F(WindowsDiskTest, PathsThatDoNotConvertExactlyAreRefused) {
  // The wildcards * and ? can be in no Windows file name, and a ? is also what a failed conversion
  // to the code page leaves behind.
  ExpectEveryOperationRefuses(folder / "wild*.txd");
  ExpectEveryOperationRefuses(folder / "a?.txd");
  // Characters that no byte of the program's text stands for, never taken as their best fit.
  for (const WideOnlyName& row : kWideOnlyNames) {
    SCOPED_TRACE(row.what);
    // Joined to the wide path, so the row's characters reach the disk as they are and not already
    // converted.
    ExpectEveryOperationRefuses(folder.Path() / row.name);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(WindowsDiskTest, ANameInTheAnsiCodePageIsTheFileOfThatName) {
  if (::GetACP() != 1252) {
    GTEST_SKIP() << "the name's byte is a character of code page 1252";
  }
  const std::string name =
      "Br\xfc"
      "cke.txd";  // "Brücke.txd" in code page 1252
  {
    const auto file = disk.Open(folder / name, OpenMode::CreateReadWrite);
    file->WriteAt(0, "bridge", 6);
  }
  // Looked up by its wide name, past the disk's own conversion: the byte fc has to have become the
  // character U+00FC.
  EXPECT_TRUE(fs::exists(folder.Path() / L"Br\u00fccke.txd"));
  std::vector<FolderEntry> entries;
  ASSERT_FALSE(disk.List(folder.Path(), entries));
  ASSERT_EQ(entries.size(), 1U);
  // The listing has to give back the same bytes that opened the file, so that a listed name can be
  // used again.
  EXPECT_EQ(entries[0].name, name);
  EntryStatus status;
  ASSERT_FALSE(disk.Status(folder / name, true, status));
  EXPECT_EQ(status.length, 6U);
}

TEST_F(WindowsDiskTest, AListedNameWithoutAnAnsiFormNamesNoFile) {
  for (const WideOnlyName& row : kWideOnlyNames) {
    SCOPED_TRACE(row.what);
    if (!Holds(row)) {
      continue;
    }
    // Each name in a folder of its own, beside the file its best fit would name.
    const fs::path listed = folder.Path() / std::to_string(&row - kWideOnlyNames);
    // The folder's name is the row's index in the table, 0 to 3.
    fs::create_directory(listed);
    const fs::path wide = listed / row.name;
    {
      // Made by a direct wide call, because the disk refuses to create such a name.
      const HANDLE made = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(made, INVALID_HANDLE_VALUE);
      ::CloseHandle(made);
    }
    // A row without a best fit gets a plain neighbour, so there is a second file to watch in each
    // case.
    const fs::path other = listed / (row.bestFit != nullptr ? row.bestFit : "_.txd");
    test::WriteBytes(other, "another file");
    std::vector<FolderEntry> entries;
    ASSERT_FALSE(disk.List(listed, entries));
    // The last row's best fit starts with "..": for folder 3 the neighbour is 3/../a.txd, whose
    // parent is "3/..", not "3". It lies outside the listed folder, so one entry is expected there
    // and two for the other rows.
    const bool otherListed = other.parent_path() == listed;
    ASSERT_EQ(entries.size(), otherListed ? 2U : 1U);
    const auto isOther = [&](const FolderEntry& entry) {
      return otherListed && entry.name == other.filename().string();
    };
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), isOther), otherListed ? 1 : 0)
        << "the name was listed as its best fit";
    for (const FolderEntry& entry : entries) {
      if (isOther(entry)) {
        continue;
      }
      // The listed form shows a ? for the character it cannot give. As no file can bear that name,
      // using it has to fail instead of reaching the neighbour.
      EXPECT_NE(entry.name.find('?'), std::string::npos) << entry.name;
      EXPECT_THROW(disk.Open(listed / entry.name, OpenMode::ReadExisting), FileError);
      EXPECT_THROW(disk.Open(listed / entry.name, OpenMode::CreateReadWrite), FileError);
      EXPECT_EQ(disk.Delete(listed / entry.name), DiskError::InvalidName);
    }
    EXPECT_TRUE(fs::exists(wide));
    // The create and delete attempts above would have emptied or removed this file if one of them
    // had fallen back to the best fit.
    EXPECT_EQ(test::ReadBytes(other), "another file");
  }
}

TEST_F(WindowsDiskTest, ListingsCarryTheHiddenAndSystemAttributes) {
  test::WriteBytes(folder / "plain", "x");
  test::WriteBytes(folder / "hidden", "x");
  test::MarkHidden(folder / "hidden");
  test::WriteBytes(folder / "system", "x");
  ASSERT_NE(::SetFileAttributesW((folder.Path() / "system").c_str(), FILE_ATTRIBUTE_SYSTEM), 0);
  // The staged file and the lock are kept in variables so that both still exist when the folder is
  // listed.
  const auto staged = disk.Stage(folder / "copy");
  const auto lock = disk.Lock(folder / ".set.lock");
  std::vector<FolderEntry> entries;
  ASSERT_FALSE(disk.List(folder.Path(), entries));
  std::map<std::string, std::pair<bool, bool>> seen;
  for (const FolderEntry& entry : entries) {
    EXPECT_EQ(entry.kind, EntryKind::File) << entry.name;
    seen[entry.name] = {entry.hidden, entry.system};
  }
  EXPECT_EQ(seen.size(), 5U);
  // Indexing the map adds a missing name as false, false, which would pass here; the count of five
  // before it and of four at the end rule that out.
  EXPECT_EQ(seen["plain"], std::make_pair(false, false));
  EXPECT_EQ(seen["hidden"], std::make_pair(true, false));
  EXPECT_EQ(seen["system"], std::make_pair(false, true));
  EXPECT_EQ(seen[".set.lock"], std::make_pair(true, false)) << "the hold is a hidden file";
  // The staged file's full name is not known to the test, so it is found by the process id in it.
  // Taking it out leaves four of the five: plain, hidden, system and the lock.
  std::erase_if(seen, [](const auto& entry) {
    const bool ours = StagedNameOwner(entry.first) == ::GetCurrentProcessId();
    if (ours) {
      EXPECT_TRUE(entry.second.first) << "the staged file is not hidden";
    }
    return ours;
  });
  EXPECT_EQ(seen.size(), 4U) << "the staged file is not a name of ours";
}

TEST_F(WindowsDiskTest, ACommittedStagedFileIsNoLongerHidden) {
  {
    const auto staged = disk.Stage(folder / "copy");
    staged->Commit();
  }
  std::vector<FolderEntry> entries;
  ASSERT_FALSE(disk.List(folder.Path(), entries));
  // One entry means that the staged name is gone and not left beside the final one.
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].name, "copy");
  EXPECT_FALSE(entries[0].hidden);
}

// The part of the share-mode cases that another process plays: it opens the file it is given
// as another program would, letting every other opener in, and holds it until released.
void HoldLikeAnotherProgram() {
  const fs::path path = test::ChildArgument();
  // It shares reading, writing and deleting, so a refusal comes from what the disk itself demands:
  // no other program may have the file open.
  const HANDLE held = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Told only once the handle is open; the parent waits for this word before it tries its own
  // opens.
  test::TellParent("held");
  test::WaitForParent();
  ::CloseHandle(held);
}

TEST_F(WindowsDiskTest, AFileAnotherProgramHasOpenIsInUseForEveryOpen) {
  // The child process comes into this same test with its role set. It plays its part and returns
  // before it could start a child of its own.
  if (test::ChildRole() == "other program") {
    HoldLikeAnotherProgram();
    return;
  }
  const std::string path = folder / "gta3.img";
  test::WriteBytes(path, "original");
  {
    test::ChildProcess other("other program", path);
    ASSERT_EQ(other.Heard(), "held") << other.Output();
    for (const OpenMode mode :
         {OpenMode::ReadExisting, OpenMode::WriteExisting, OpenMode::CreateReadWrite}) {
      try {
        disk.Open(path, mode);
        ADD_FAILURE() << "opened a file another program has open";
      } catch (const FileError& e) {
        // Even opening for reading is refused, since the other program holds the file for writing
        // as well.
        EXPECT_EQ(e.Error().kind, DiskError::InUse);
        EXPECT_NE(std::string(e.what()).find("wird von einem anderen Programm verwendet"),
                  std::string::npos)
            << e.what();
      }
    }
    EXPECT_EQ(other.Finish(), 0) << other.Output();
  }
  // The refused CreateReadWrite must not have emptied the file on its way to failing.
  EXPECT_EQ(test::ReadBytes(path), "original");
  // The same open succeeds once the child has ended, so the refusals came from its handle.
  EXPECT_NO_THROW(disk.Open(path, OpenMode::WriteExisting));
}

TEST_F(WindowsDiskTest, AHoldGoesWithItsProcess) {
  if (test::ChildRole() == "holder") {
    // The hold lives in this variable until the parent lets the child go on, so the parent's
    // attempt meets a living holder.
    const auto held = HostDisk().Lock(test::ChildArgument());
    test::TellParent("held");
    test::WaitForParent();
    return;
  }
  const std::string path = folder / ".set.lock";
  {
    test::ChildProcess holder("holder", path);
    ASSERT_EQ(holder.Heard(), "held") << holder.Output();
    try {
      disk.Lock(path);
      ADD_FAILURE() << "a set another process holds was held twice";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Error().kind, DiskError::InUse);
    }
  }
  // The holder has ended with the inner scope, and its lock file must have gone with it; otherwise
  // the next hold could find the set taken by nobody.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_NO_THROW(disk.Lock(path));
}

}  // namespace
}  // namespace sw::platform
