// The restore job: its inputs, the copies written back, and the order of its deletions.
#include "jobs/RestoreJob.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "jobs/ImportJob.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "tests/jobs/JobScene.h"
#include "tests/support/FaultDisk.h"

namespace sw::jobs {
namespace {

using test::JobScene;
using test::Names;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;
const std::string Record(SetRecordName);

// Imports new bytes into a.txd, b.dff and c.txd with backup on, so that the scene holds a
// backup set of their original slots.
void ImportWithBackup(JobScene& s) {
  for (const char* name : {"a.txd", "b.dff", "c.txd"}) {
    s.Input(name, std::string("new ") + name);
  }
  RunRecord record;
  test::RecordingProgress progress;
  RunImport({s.archive.img, true, s.in, {"a.txd", "b.dff", "c.txd"}}, record, progress);
  ASSERT_EQ(record.ReplacedCount, 3);
}

TEST(RestoreJobTest, InputsAreTheFolderOfTheDirectoryBackupAndItsVisibleFilesSorted) {
  JobScene s;
  sw::test::WriteBytes(s.dirBackup, "");
  s.MakeFolder("gta3_img");
  for (const char* name : {"b.dff", "A.txd", ".hidden"}) {
    sw::test::WriteBytes(s.backupFolder + sw::test::Sep() + name, "x");
  }
  s.MakeFolder("gta3_img/sub");
  const RestoreInputs inputs = TakeRestoreInputs(s.dirBackup, s.archive.img);
  EXPECT_EQ(inputs.dirBackupPath, s.dirBackup);
  EXPECT_EQ(inputs.archivePath, s.archive.img);
  EXPECT_EQ(inputs.backupFolder, s.backupFolder);
  EXPECT_EQ(inputs.files, (Strings{"A.txd", "b.dff"}));
}

TEST(RestoreJobTest, ABackupFolderThatCannotBeReadIsAnErrorNotAnEmptySet) {
  {
    JobScene s;  // no folder at all: a set without copies
    sw::test::WriteBytes(s.dirBackup, "");
    EXPECT_TRUE(TakeRestoreInputs(s.dirBackup, s.archive.img).files.empty());
  }
  JobScene s;
  ImportWithBackup(s);
  {
    sw::test::FaultDisk disk;
    disk.SetHook([&](const sw::test::TracedOperation& operation) {
      if (operation.op == sw::test::DiskOp::List && operation.path == s.backupFolder) {
        disk.Arm(1, sw::test::FaultMode::Once, platform::DiskError::AccessDenied);
      }
    });
    try {
      TakeRestoreInputs(s.dirBackup, s.archive.img, disk);
      ADD_FAILURE() << "an unreadable backup folder must not look empty";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.Path(), s.backupFolder);
      EXPECT_NE(std::string(e.what()).find("Zugriff verweigert"), std::string::npos);
    }
  }
  EXPECT_TRUE(fs::exists(s.dirBackup));
  EXPECT_EQ(Names(s.backupFolder), (Strings{Record, "a.txd", "b.dff", "c.txd"}));

  JobScene other;  // a file where the folder should be
  sw::test::WriteBytes(other.dirBackup, "");
  sw::test::WriteBytes(other.backupFolder, "not a folder");
  EXPECT_THROW(TakeRestoreInputs(other.dirBackup, other.archive.img), platform::FileError);
}

TEST(RestoreJobTest, ACompleteRestoreGivesTheArchiveBackAndRemovesTheSet) {
  JobScene s;
  ImportWithBackup(s);
  ASSERT_NE(s.Data(), s.original);
  s.Restore();

  EXPECT_EQ(s.record.ReplacedCount, 3);
  EXPECT_EQ(s.record.ErrorCount, 0);
  EXPECT_EQ(s.progress.maxima, (std::vector<int>{3}));
  EXPECT_EQ(s.progress.positions, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "in"}));
}

TEST(RestoreJobTest, RestoringIntoAnotherArchiveTakesOnlyWhatItCanProveAndKeepsTheRest) {
  // Another archive: a.txd where it was but with other bytes, b.dff missing, c.txd at another
  // sector. A set with a record writes a copy back only into the records it was taken from, and
  // only where they hold what its import wrote: nothing here, unless asked to write over a
  // change; a set of an earlier version goes by name and slot length.
  enum class Set { Recorded, RecordedOverwriting, Legacy };
  for (const Set kind : {Set::Recorded, Set::RecordedOverwriting, Set::Legacy}) {
    SCOPED_TRACE(static_cast<int>(kind));
    JobScene s;
    ImportWithBackup(s);
    if (kind == Set::Legacy) {
      s.DropRecord();
    }
    const auto other = sw::test::WriteArchive(s.folder.Path(), "other",
                                              {{"a.txd", 1, 2, ""}, {"c.txd", 3, 1, ""}});
    const std::string otherBefore = sw::test::ReadBytes(other.img);
    const std::string gta3Before = s.Data();
    RestoreInputs inputs = TakeRestoreInputs(s.dirBackup, other.img);
    inputs.overwriteChanged = kind == Set::RecordedOverwriting;
    RunRestore(inputs, s.record, s.progress);

    std::string expected = otherBefore;
    if (kind != Set::Recorded) {
      expected.replace(std::size_t{1} * 2048, std::size_t{2} * 2048, s.OriginalSlot(1, 2));
    }
    if (kind == Set::Legacy) {
      expected.replace(std::size_t{3} * 2048, 2048, s.OriginalSlot(4, 1));
    }
    EXPECT_EQ(sw::test::ReadBytes(other.img), expected);
    EXPECT_EQ(s.Data(), gta3Before);
    // What each kind of set writes, fails and keeps.
    struct Expected {
      int replaced;
      Strings failed;
      Strings refused;
      Strings left;
    };
    const Expected want =
        kind == Set::Recorded ? Expected{0,
                                         {"a.txd", "b.dff", "c.txd"},
                                         {"a.txd", "c.txd"},
                                         {Record, "a.txd", "b.dff", "c.txd"}}
        : kind == Set::Legacy
            ? Expected{2, {"b.dff"}, {}, {"b.dff"}}
            : Expected{1, {"b.dff", "c.txd"}, {"c.txd"}, {Record, "b.dff", "c.txd"}};
    EXPECT_EQ(s.record.ReplacedCount, want.replaced);
    EXPECT_EQ(test::Failed(s.record), want.failed);
    EXPECT_EQ(test::Refused(s.record), want.refused);
    if (kind == Set::Recorded) {
      EXPECT_EQ(s.record.Outcomes[0].kind, "changedSinceImport");
    }
    // The files that did not go back stay, and so does their folder; the set keeps its mark
    // while files are left in it: it can be picked again.
    EXPECT_EQ(Names(s.backupFolder), want.left);
    EXPECT_EQ(sw::test::ReadBytes(s.backupFolder + sw::test::Sep() + "b.dff"),
              s.OriginalSlot(3, 1));
    EXPECT_TRUE(fs::exists(s.dirBackup));
  }
}

TEST(RestoreJobTest, AFileTooLargeForItsSlotStays) {
  JobScene s;
  s.MakeFolder("gta3_img");
  sw::test::WriteBytes(s.dirBackup, "");
  sw::test::WriteBytes(s.backupFolder + sw::test::Sep() + "big.txd", sw::test::Pattern(2049, 5));
  s.Restore();
  EXPECT_EQ(s.record.ErrorCount, 1);
  EXPECT_EQ(s.record.ErrorNames[0], "big.txd");
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_EQ(Names(s.backupFolder), (Strings{"big.txd"}));
  EXPECT_TRUE(fs::exists(s.dirBackup));
}

TEST(RestoreJobTest, AnEmptySetLosesItsMarkAndItsFolder) {
  JobScene s;
  s.MakeFolder("gta3_img");
  sw::test::WriteBytes(s.dirBackup, "");
  s.Restore();
  EXPECT_EQ(s.record.ReplacedCount, 0);
  EXPECT_EQ(s.record.ErrorCount, 0);
  EXPECT_EQ(s.progress.maxima, (std::vector<int>{0}));
  EXPECT_FALSE(fs::exists(s.dirBackup));
  EXPECT_FALSE(fs::exists(s.backupFolder));
  EXPECT_EQ(s.Data(), s.original);
}

TEST(RestoreJobTest, AnErrorPartWayKeepsTheWholeSetPickableAndASecondRestoreCompletesIt) {
  JobScene s;
  ImportWithBackup(s);
  const std::string imported = s.Data();
  // After the first file another program takes the archive.
  std::optional<platform::FileStream> held;
  s.progress.onPosition = [&](int position) {
    if (position == 1) {
      held.emplace(sw::platform::HostDisk(), s.archive.img, platform::OpenMode::ReadExisting);
    }
  };
  try {
    s.Restore();
    ADD_FAILURE() << "the run should have ended with an error";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Path(), s.archive.img);
  }
  held.reset();
  s.progress.onPosition = nullptr;

  EXPECT_EQ(s.record.ReplacedCount, 1);
  EXPECT_EQ(s.record.ErrorCount, 0);
  // a.txd went back (the list is sorted by name); its copy goes only once that is on the
  // disk, which the run did not reach: the whole set is still there, and still marked.
  std::string expected = imported;
  expected.replace(std::size_t{1} * 2048, std::size_t{2} * 2048, s.OriginalSlot(1, 2));
  EXPECT_EQ(s.Data(), expected);
  EXPECT_EQ(Names(s.backupFolder), (Strings{Record, "a.txd", "b.dff", "c.txd"}));
  ASSERT_TRUE(fs::exists(s.dirBackup));

  // The second restore writes the two that are left and finds a.txd back already.
  s.Restore();
  EXPECT_EQ(s.record.ReplacedCount, 2);
  EXPECT_EQ(s.record.ErrorCount, 0);
  EXPECT_EQ(s.record.Outcomes.front().fate, Fate::AlreadyBack);
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "in"}));
}

TEST(RestoreJobTest, TheCopiesGoOnlyAfterTheArchiveIsOnTheDiskAndTheMarkAfterThem) {
  JobScene s;
  ImportWithBackup(s);
  sw::test::FaultDisk disk;
  s.disk = &disk;
  const std::vector<sw::test::TracedOperation> ops = sw::test::TraceRun(disk, [&] { s.Restore(); });
  EXPECT_EQ(s.Data(), s.original);
  const auto at = [&](sw::test::DiskOp op, const std::string& path) {
    return std::find_if(ops.begin(), ops.end(),
                        [&](const auto& t) { return t.op == op && t.path == path; });
  };
  const auto lastWrite = std::find_if(ops.rbegin(), ops.rend(), [&](const auto& t) {
    return t.op == sw::test::DiskOp::Write && t.path == s.archive.img;
  });
  const auto dataSynced = at(sw::test::DiskOp::SyncFile, s.archive.img);
  const auto firstDelete = at(sw::test::DiskOp::Delete, s.backupFolder + sw::test::Sep() + "a.txd");
  const auto folderSynced = std::find_if(firstDelete, ops.end(), [&](const auto& t) {
    return t.op == sw::test::DiskOp::SyncFolder && t.path == s.backupFolder;
  });
  const auto markDeleted = at(sw::test::DiskOp::Delete, s.dirBackup);
  const auto recordDeleted = at(sw::test::DiskOp::Delete, s.RecordFile());
  ASSERT_NE(dataSynced, ops.end());
  EXPECT_LT(lastWrite.base() - 1, dataSynced);
  EXPECT_LT(dataSynced, firstDelete);
  EXPECT_LT(firstDelete, folderSynced);
  EXPECT_LT(folderSynced, markDeleted);
  // The mark goes before the record, and on the disk first: it never stands without it.
  const auto markGone = std::find_if(markDeleted, ops.end(), [&](const auto& t) {
    return t.op == sw::test::DiskOp::SyncFolder && t.path == s.folder.Path().string();
  });
  EXPECT_LT(markGone, recordDeleted);
  EXPECT_NE(recordDeleted, ops.end());
}

TEST(RestoreJobTest, AFileOfTheSetThatCannotBeDeletedIsNamedAndTheSetIsNotTakenForFinished) {
  // The k-th deletion of the run is refused, as in a folder that may not be written.
  for (const char* which : {"a copy", "the directory backup file", "the record"}) {
    SCOPED_TRACE(which);
    JobScene s;
    ImportWithBackup(s);
    const std::string path = std::string(which) == "a copy"
                                 ? s.backupFolder + sw::test::Sep() + "b.dff"
                             : std::string(which) == "the record" ? s.RecordFile()
                                                                  : s.dirBackup;
    sw::test::FaultDisk disk;
    s.disk = &disk;
    disk.SetHook([&](const sw::test::TracedOperation& operation) {
      if (operation.op == sw::test::DiskOp::Delete && operation.path == path) {
        disk.Arm(1, sw::test::FaultMode::Once, platform::DiskError::AccessDenied);
      }
    });
    try {
      s.Restore();
      ADD_FAILURE() << "the restore said nothing of a file it could not delete";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.Path(), path);
      EXPECT_EQ(std::string(e.what()),
                "Datei \"" + path + "\" konnte nicht gelöscht werden (Zugriff verweigert)");
    }
    disk.SetHook({});
    EXPECT_EQ(s.record.ReplacedCount, 3);
    EXPECT_EQ(s.Data(), s.original);
    EXPECT_TRUE(fs::exists(path));
    // What is left is still a set until it is gone: never a directory backup file without
    // its record.
    EXPECT_TRUE(!fs::exists(s.dirBackup) || fs::exists(s.RecordFile()));
    s.Restore();
    EXPECT_EQ(s.Data(), s.original);
    EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "in"}));
  }
}

#ifndef _WIN32
TEST(RestoreJobTest, ABackupFolderThatMayNotBeWrittenKeepsTheSetAndSaysWhy) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root may write anywhere; this runs as an unprivileged user too";
  }
  JobScene s;
  ImportWithBackup(s);
  fs::permissions(s.backupFolder, fs::perms::owner_read | fs::perms::owner_exec);
  try {
    s.Restore();
    ADD_FAILURE() << "the restore said nothing of the copies it could not delete";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Path().parent_path(), fs::path(s.backupFolder));
    EXPECT_NE(std::string(e.what()).find("Zugriff verweigert"), std::string::npos) << e.what();
  }
  fs::permissions(s.backupFolder, fs::perms::owner_all);
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_TRUE(fs::exists(s.dirBackup));
  EXPECT_EQ(Names(s.backupFolder), (Strings{Record, "a.txd", "b.dff", "c.txd"}));
}
#endif

}  // namespace
}  // namespace sw::jobs
