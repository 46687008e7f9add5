// The host's disk: exclusive opens, staged files, locks, listings and the refusals a user
// meets, each as German text naming the file.

#include "platform/Disk.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/StagedName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace sw::platform {
namespace {

namespace fs = std::filesystem;

// The expectations on this list include dot names, which VisibleNames leaves out when the disk
// reports them hidden. That is why the cleanup checks use it: a staged file left behind would
// appear here and break the comparison.
std::vector<std::string> AllNames(const fs::path& folder) {
  return test::NamesIn(folder);
}

// Writes at offset 0, so a second call on the same file would overwrite its start rather than
// append.
void Write(DiskFile& file, const std::string& bytes) {
  file.WriteAt(0, bytes.data(), bytes.size());
}

class DiskTest : public ::testing::Test {
 protected:
  // A reference, so the fixture does not own the disk. The folder below is a new one for each
  // test, because GoogleTest builds a fresh fixture every time.
  Disk& disk = HostDisk();
  test::TempFolder folder;
};

// The names in folder that the disk lists as not hidden.
std::vector<std::string> VisibleNames(Disk& disk, const fs::path& folder) {
  // List reports an error that tests false on success. The check on it is an EXPECT because a
  // fatal ASSERT may only be used in a function returning void.
  std::vector<FolderEntry> entries;
  EXPECT_FALSE(disk.List(folder, entries));
  std::vector<std::string> names;
  for (const FolderEntry& entry : entries) {
    if (!entry.hidden) {
      names.push_back(entry.name);
    }
  }
  return names;
}

TEST_F(DiskTest, AStagedFileIsUnseenUntilCommittedAndNeverReplacesAFile) {
  {
    // The block limits how long the file is held: leaving it destroys staged, and only then are
    // the bytes read back by name.
    const auto staged = disk.Stage(folder / "copy");
    Write(*staged, "whole copy");
    staged->SyncData();
    EXPECT_TRUE(VisibleNames(disk, folder.Path()).empty())
        << "a staged file is seen before its commit";
    staged->Commit();
    EXPECT_EQ(VisibleNames(disk, folder.Path()), std::vector<std::string>{"copy"});
  }
  // Read once the file is no longer held: on Windows no one else reads it before.
  EXPECT_EQ(test::ReadBytes(folder / "copy"), "whole copy");
  {
    // Staging under a name already taken succeeds. The clash is found only by Commit, which must
    // throw Exists and leave the first file's bytes as they were.
    const auto staged = disk.Stage(folder / "copy");
    Write(*staged, "other");
    try {
      staged->Commit();
      ADD_FAILURE() << "a commit replaced a file";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Error().kind, DiskError::Exists);
    }
  }
  EXPECT_EQ(test::ReadBytes(folder / "copy"), "whole copy");
  {
    // Going out of scope without a commit drops the file. The listing after it uses AllNames, so
    // even a hidden leftover of this stage or of the refused one would be noticed.
    const auto uncommitted = disk.Stage(folder / "never");
    Write(*uncommitted, "dropped");
  }
  EXPECT_EQ(AllNames(folder.Path()), (std::vector<std::string>{"copy"}));
}

// The identity stays the same only if the commit gives the staged file its final name. A commit
// that copied the bytes into a new file would fail here.
TEST_F(DiskTest, AStagedFileKeepsItsIdentityThroughItsCommit) {
  const auto staged = disk.Stage(folder / "copy");
  const FileIdentity before = staged->Identity();
  staged->Commit();
  EXPECT_EQ(staged->Identity(), before);
  EntryStatus named;
  // The false asks about the entry itself without following a link. The staged object is still
  // alive here, so the status must work while the file is held.
  ASSERT_FALSE(disk.Status(folder / "copy", false, named));
  EXPECT_EQ(named.identity, before);
}

TEST_F(DiskTest, CommitReplacingPutsTheNewFileInPlaceInOneStep) {
  test::WriteBytes(folder / "set.dirbak", "old");
  // Not const, since it has to be reset after the commit: the file must be released before its
  // bytes are read back.
  auto staged = disk.Stage(folder / "set.dirbak");
  Write(*staged, "new");
  staged->CommitReplacing();
  staged.reset();
  EXPECT_EQ(test::ReadBytes(folder / "set.dirbak"), "new");
  // One name is left, so neither the old content under another name nor the staged name survives
  // the replacement.
  EXPECT_EQ(AllNames(folder.Path()), (std::vector<std::string>{"set.dirbak"}));
}

TEST_F(DiskTest, StagingInAMissingFolderNamesTheFinalFile) {
  try {
    // The failure comes from Stage itself, before anything is written. Its error must carry the
    // path the caller asked for, not the internal staged name.
    disk.Stage(folder / "missing/copy");
    ADD_FAILURE() << "staged in a missing folder";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), folder / "missing/copy");
    EXPECT_EQ(e.Error().kind, DiskError::NotFound);
  }
}

TEST_F(DiskTest, StaleStagedNamesOfEndedProcessesGoAndThoseOfRunningOnesStay) {
  // The child process runs this same test body in the role "running". It only waits for its
  // parent, so that its process id stays in use while the parent checks the cleanup.
  if (test::ChildRole() == "running") {
    test::WaitForParent();
    return;
  }
  // A child runs until the test ends; a number far beyond pid_max never ran.
  const test::ChildProcess child("running");
  // The second argument is the process id that owns the staged name. The same target "a.txd" is
  // staged by a live and by an ended process, so only the owner can decide which of the two goes.
  const fs::path running = StagedNameFor(folder / "a.txd", child.Id(), 7);
  const fs::path ended = StagedNameFor(folder / "a.txd", 999'999'999, 7);
  // A stale staged name can also be a folder. It gets a file inside, so the cleanup has to remove
  // the content too and not just an empty folder.
  const fs::path endedFolder = StagedNameFor(folder / "gta3_img", 999'999'998, 0);
  test::WriteBytes(running, "x");
  test::WriteBytes(ended, "x");
  fs::create_directory(endedFolder);
  test::WriteBytes(endedFolder / "a.txd", "x");
  // A dot name that is no staged name, and next to it the final file itself: the cleanup must
  // leave both alone.
  test::WriteBytes(folder / ".user-file", "x");
  test::WriteBytes(folder / "a.txd", "x");
  disk.RemoveStaleStaged(folder.Path());
  EXPECT_EQ(AllNames(folder.Path()),
            (std::vector<std::string>{running.filename().string(), ".user-file", "a.txd"}));
}

TEST_F(DiskTest, StagedNamesAreToldFromOtherNames) {
  // The owner read back is the process id 42, not the trailing number 3.
  EXPECT_EQ(StagedNameOwner(StagedNameFor("/x/a.txd", 42, 3).filename().string()), 42U);
  // Each of these lacks one part of a staged name: the marker, the numbers after it, the second
  // number, a numeric owner, or an owner above zero. The last is a lock's name, which must not be
  // taken for a staged file and removed as stale.
  for (const char* name :
       {"a.txd", ".a.txd", ".a.sektorwerk-", ".a.sektorwerk-12", ".a.sektorwerk-x-1",
        ".a.sektorwerk-0-1", ".gta3.dirbak.sektorwerk-lock"}) {
    EXPECT_FALSE(StagedNameOwner(name)) << name;
  }
}

TEST_F(DiskTest, ALockIsHeldOnceAndItsFileGoesWithIt) {
  const std::string path = folder / ".set.lock";
  {
    const auto lock = disk.Lock(path);
    try {
      // The second attempt comes from the same process, so the lock has to exclude its own program
      // as well as others. The refusal is reported as InUse, with the German text a user sees.
      disk.Lock(path);
      ADD_FAILURE() << "a lock was taken twice";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Error().kind, DiskError::InUse);
      EXPECT_NE(std::string(e.what()).find("wird von einem anderen Programm verwendet"),
                std::string::npos);
    }
  }
  // Leaving the block released the lock, and its file must be gone. The next line takes the lock
  // again and drops it at once, since nobody keeps the result.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_NO_THROW(disk.Lock(path));
}

TEST_F(DiskTest, ListingsTellFilesFoldersLinksAndHiddenNames) {
  test::WriteBytes(folder / "file", "x");
  test::WriteBytes(folder / ".hidden", "x");
  // On Windows a leading dot does not hide a file, so the test marks it as well and can expect the
  // same result on every host.
  test::MarkHidden(folder / ".hidden");
  fs::create_directory(folder.Path() / "sub");
  const bool links = test::CanMakeLinks();
  if (links) {
    test::MakeLink(folder / "file", folder / "link");
  }
  std::vector<FolderEntry> entries;
  ASSERT_FALSE(disk.List(folder.Path(), entries));
  // Sorted here so that the checks by index do not depend on the order in which the disk lists. By
  // name the order is .hidden, file, link, sub. Without a link, sub moves from index 3 to 2, which
  // is why it is reached through back().
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), links ? 4U : 3U);
  EXPECT_EQ(entries[0].name, ".hidden");
  EXPECT_TRUE(entries[0].hidden);
  EXPECT_EQ(entries[1].kind, EntryKind::File);
  EXPECT_FALSE(entries[1].hidden);
  if (links) {
    EXPECT_EQ(entries[2].kind, EntryKind::Link);
  }
  EXPECT_EQ(entries.back().kind, EntryKind::Folder);
  EXPECT_EQ(disk.List(folder / "missing", entries), DiskError::NotFound);
  if (!links) {
    return;
  }

  EntryStatus status;
  // With false the status describes the link itself, with true the file it leads to: length 1 for
  // the single "x", and the same identity as the file asked for directly.
  ASSERT_FALSE(disk.Status(folder / "link", false, status));
  EXPECT_EQ(status.kind, EntryKind::Link);
  ASSERT_FALSE(disk.Status(folder / "link", true, status));
  EXPECT_EQ(status.kind, EntryKind::File);
  EXPECT_EQ(status.length, 1U);
  EntryStatus file;
  ASSERT_FALSE(disk.Status(folder / "file", false, file));
  EXPECT_EQ(status.identity, file.identity);
}

TEST_F(DiskTest, DeletingALinkLeavesItsTarget) {
  if (!test::CanMakeLinks()) {
    GTEST_SKIP() << "this system makes no symbolic links";
  }
  test::WriteBytes(folder / "target", "kept");
  test::MakeLink(folder / "target", folder / "link");
  // Delete must remove the link itself. Following it would destroy the target.
  EXPECT_FALSE(disk.Delete(folder / "link"));
  EXPECT_EQ(test::ReadBytes(folder / "target"), "kept");
}

TEST_F(DiskTest, RenamesReplaceOnlyWhenAskedTo) {
  test::WriteBytes(folder / "from", "moved");
  test::WriteBytes(folder / "taken", "kept");
  // The refused rename must leave both files untouched: "taken" is read back at once, and "from"
  // has to be there still for the RenameOver that follows.
  EXPECT_EQ(disk.RenameNoReplace(folder / "from", folder / "taken"), DiskError::Exists);
  EXPECT_EQ(test::ReadBytes(folder / "taken"), "kept");
  EXPECT_FALSE(disk.RenameOver(folder / "from", folder / "taken"));
  EXPECT_EQ(test::ReadBytes(folder / "taken"), "moved");
  EXPECT_FALSE(disk.RenameNoReplace(folder / "taken", folder / "free"));
  EXPECT_EQ(AllNames(folder.Path()), (std::vector<std::string>{"free"}));
}

TEST_F(DiskTest, FolderServicesReportWhatTheyDid) {
  const std::string sub = folder / "sub";
  EXPECT_FALSE(disk.CreateFolder(sub));
  // The steps build on each other: creating twice gives Exists, removing with a file inside gives
  // NotEmpty, and deleting that file twice gives NotFound. Only then can the folder go.
  EXPECT_EQ(disk.CreateFolder(sub), DiskError::Exists);
  test::WriteBytes(sub + sw::test::Sep() + "file", "x");
  EXPECT_EQ(disk.RemoveFolder(sub), DiskError::NotEmpty);
  EXPECT_FALSE(disk.Delete(sub + sw::test::Sep() + "file"));
  EXPECT_EQ(disk.Delete(sub + sw::test::Sep() + "file"), DiskError::NotFound);
  EXPECT_FALSE(disk.RemoveFolder(sub));
  EXPECT_FALSE(fs::exists(sub));
  EXPECT_NO_THROW(disk.SyncFolder(folder.Path()));
}

TEST_F(DiskTest, AStatusTellsWhenTheFileWasLastChanged) {
  const std::string file = folder / "file";
  test::WriteBytes(file, "x");
  // 30.12.2026, 12:00 UTC.
  constexpr std::int64_t When = 1798632000;
  // The file clock may count from another epoch than the system clock, so the time is converted
  // instead of passing the bare number of seconds.
  fs::last_write_time(file, std::chrono::file_clock::from_sys(
                                std::chrono::sys_seconds(std::chrono::seconds(When))));
  EntryStatus status;
  ASSERT_FALSE(disk.Status(file, false, status));
  // The status gives the time in whole seconds since 1970, whatever the host's own file time looks
  // like.
  EXPECT_EQ(status.modified, When);
}

TEST_F(DiskTest, SyncedFilesKeepTheirBytes) {
  auto a = disk.Open(folder / "a", OpenMode::CreateReadWrite);
  auto b = disk.Stage(folder / "b");
  Write(*a, "first");
  Write(*b, "second");
  // One call syncs files of both kinds, an ordinary open one and a staged one not yet committed.
  // The array holds bare pointers, so a and b must stay alive until the call returns.
  DiskFile* const files[] = {a.get(), b.get()};
  EXPECT_NO_THROW(disk.SyncFiles(files));
  b->Commit();
  // Both are released before their bytes are read by name, which Windows does not allow while they
  // are held.
  a.reset();
  b.reset();
  EXPECT_EQ(test::ReadBytes(folder / "a"), "first");
  EXPECT_EQ(test::ReadBytes(folder / "b"), "second");
}

TEST_F(DiskTest, AFolderOrAnOddEntryIsNeverOpenedAsAFile) {
  fs::create_directory(folder.Path() / "sub");
#ifndef _WIN32
  // Opening a pipe for reading normally waits for a writer. The disk has to refuse it without
  // waiting, or this test would hang.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
#endif
  // CreateReadWrite is included because it must not treat an existing folder or pipe as something
  // it may create or empty.
  for (const OpenMode mode :
       {OpenMode::ReadExisting, OpenMode::WriteExisting, OpenMode::CreateReadWrite}) {
    EXPECT_THROW(disk.Open(folder / "sub", mode), FileError);
#ifdef _WIN32
    // Windows has no pipes in folders; its devices are refused by name (WindowsDiskTest).
    continue;
#endif
    try {
      disk.Open(folder / "fifo", mode);
      ADD_FAILURE() << "a pipe was opened";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Error().kind, DiskError::NotRegular);
    }
  }
}

TEST(DiskErrorTest, EverySystemErrorAUserCanMeetReadsInGerman) {
  for (const DiskError kind :
       {DiskError::NoSpace, DiskError::AccessDenied, DiskError::ReadOnly, DiskError::CrossDevice,
        DiskError::InvalidArgument, DiskError::Io, DiskError::NameTooLong, DiskError::TooManyLinks,
        DiskError::TooManyOpenFiles, DiskError::Busy, DiskError::InUse, DiskError::NotFound,
        DiskError::NotSupported}) {
    const FileError error(FileOp::Write, "/g/gta3.img", kind);
    const std::string text = error.what();
    // rfind with start 0 can match only at the very beginning, so this is a test for a prefix. The
    // reason in the brackets differs by kind and is checked only for words it must not contain.
    EXPECT_EQ(text.rfind("Datei \"/g/gta3.img\" konnte nicht geschrieben werden (", 0), 0U) << text;
    EXPECT_EQ(text.find("Invalid"), std::string::npos) << text;
    EXPECT_EQ(text.find("Systemfehler"), std::string::npos) << text;
  }
  // Damage found in a file's content is worded differently: there is no failed operation in it,
  // only the file's name and the given reason.
  EXPECT_EQ(
      std::string(FileError::Damaged("/g/gta3.dir", "Länge kein Vielfaches von 32 Bytes").what()),
      "Datei \"/g/gta3.dir\" ist beschädigt (Länge kein Vielfaches von 32 Bytes)");
}

}  // namespace
}  // namespace sw::platform
