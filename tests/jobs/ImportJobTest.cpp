// The import job: slots written in place, copies kept, barriers, leftovers and faults.
#include "jobs/ImportJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "jobs/SetRecord.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "tests/jobs/JobScene.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FailureSweep.h"
#include "tests/support/FaultDisk.h"

namespace sw::jobs {
namespace {

using test::JobScene;
using test::Names;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;
// Held as a std::string so that it can stand in the expected name lists beside the file names;
// those lists are compared in sorted order, and this name sorts ahead of the copies.
const std::string Record(SetRecordName);

using test::Failed;

// Whatever the run did, the archive's folder holds nothing hidden afterwards: no staged
// copy and no half-copied directory backup.
void ExpectNothingHiddenLeft(const JobScene& s) {
  // Names lists hidden entries too and gives an empty list for a folder that is not there. The
  // check covers the archive's own folder and does not descend into the backup folder.
  for (const std::string& name : Names(s.folder.Path())) {
    EXPECT_NE(name.front(), '.') << name;
  }
}

TEST(ImportJobTest, WithBackupEachOldSlotIsKeptAndTheFileWrittenInPlace) {
  JobScene s;
  // 3000 bytes leave 1096 of a.txd's two-sector slot (4096 bytes) unused, while b.dff below fills
  // its one sector of 2048 exactly, so both a partly and a wholly overwritten slot are covered.
  const std::string a = s.Input("a.txd", sw::test::Pattern(3000, 1));
  const std::string b = s.Input("b.dff", sw::test::Pattern(2048, 2));
  s.Import({"a.txd", "b.dff"}, true);

  EXPECT_EQ(s.record.ReplacedCount, 2);
  EXPECT_EQ(s.record.ErrorCount, 0);
  // The maximum is the number of selected names, told once; the position then goes up by one per
  // name.
  EXPECT_EQ(s.progress.maxima, (std::vector<int>{2}));
  EXPECT_EQ(s.progress.positions, (std::vector<int>{1, 2}));
  // The slot starts at byte 1 * 2048, so bytes 2048 to 5047 are new and 5048 to 6143 keep their
  // old content. A job that padded the slot with zeros would fail the comparison.
  std::string expected = s.OriginalWith(1, a);
  expected.replace(std::size_t{3} * 2048, b.size(), b);
  EXPECT_EQ(s.Data(), expected);  // the rest of a's slot and every other slot unchanged

  EXPECT_EQ(Names(s.backupFolder), (Strings{Record, "a.txd", "b.dff"}));
  // The copy is the whole slot of two sectors, not just the 3000 bytes that were overwritten.
  EXPECT_EQ(sw::test::ReadBytes(s.backupFolder + sw::test::Sep() + "a.txd"), s.OriginalSlot(1, 2));
  EXPECT_EQ(sw::test::ReadBytes(s.backupFolder + sw::test::Sep() + "b.dff"), s.OriginalSlot(3, 1));
  // An import in place leaves the directory as it was, so the present file can stand for the
  // original here.
  EXPECT_EQ(sw::test::ReadBytes(s.dirBackup), sw::test::ReadBytes(s.archive.dir));
  // The list is exact and takes in hidden names, so it also shows that no staged file is left.
  EXPECT_EQ(Names(s.folder.Path()),
            (Strings{"gta3.dir", "gta3.dirbak", "gta3.img", "gta3_img", "in"}));
}

TEST(ImportJobTest, WithoutBackupOnlyTheDataFileChanges) {
  JobScene s;
  const std::string a = s.Input("a.txd", "new");
  s.Import({"a.txd"}, false);
  EXPECT_EQ(s.record.ReplacedCount, 1);
  EXPECT_EQ(s.Data(), s.OriginalWith(1, a));
  EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "in"}));
}

TEST(ImportJobTest, NoSelectionCreatesAndWritesNothing) {
  JobScene s;
  s.Import({}, true);
  EXPECT_EQ(s.record.ReplacedCount, 0);
  EXPECT_EQ(s.record.ErrorCount, 0);
  // A run with nothing to do still tells its maximum, 0, but no position.
  EXPECT_EQ(s.progress.maxima, (std::vector<int>{0}));
  EXPECT_TRUE(s.progress.positions.empty());
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "in"}));
}

TEST(ImportJobTest, FilesAreHandledInTheListsOrderNotTheDirectorys) {
  JobScene s;
  // In the directory a.txd (sector 1) comes before c.txd (sector 4); the selection turns that
  // round, so a job that walked the directory would write a.txd first.
  s.Input("c.txd", "new c");
  s.Input("a.txd", "new a");
  // The run holds the data file, so the test reads no slot while it goes: the disk's trace
  // tells which file each write into the data file carries (the one read last) and where the
  // progress stood.
  sw::test::FaultDisk disk;
  s.disk = &disk;
  disk.Trace(true);
  std::vector<std::size_t> tracedAtPosition;
  // Notes how many operations had been traced when each position was told. Compared with an
  // operation's index, this orders the two: a position told after 10 operations comes before the
  // operation with index 10 and after the one with index 9.
  s.progress.onPosition = [&](int) { tracedAtPosition.push_back(disk.Traced().size()); };
  s.Import({"c.txd", "a.txd"}, true);
  const std::vector<sw::test::TracedOperation> traced = disk.Traced();
  std::vector<std::pair<std::string, std::size_t>> writes;  // (file, position reached before)
  std::string lastRead;
  for (std::size_t i = 0; i < traced.size(); ++i) {
    // Every read replaces the name, including reads of the directory and of the data file itself,
    // so a write is credited to an input file only if that file was read right before it.
    if (traced[i].op == sw::test::DiskOp::Read) {
      lastRead = fs::path(traced[i].path).filename().string();
    } else if (traced[i].op == sw::test::DiskOp::Write && traced[i].path == s.archive.img) {
      // The count of positions noted at or before index i is the position the progress had reached
      // when this write began.
      writes.emplace_back(lastRead, std::count_if(tracedAtPosition.begin(), tracedAtPosition.end(),
                                                  [&](std::size_t at) { return at <= i; }));
    }
  }
  // c.txd is written while no position has been told and a.txd after the first one, so a position
  // stands for a file that is finished, not one that is starting.
  EXPECT_EQ(writes, (std::vector<std::pair<std::string, std::size_t>>{{"c.txd", 0}, {"a.txd", 1}}));
  EXPECT_EQ(s.progress.positions, (std::vector<int>{1, 2}));
  std::string expected = s.OriginalWith(4, "new c");
  expected.replace(std::size_t{1} * 2048, 5, "new a");
  EXPECT_EQ(s.Data(), expected);
}

TEST(ImportJobTest, FilesFromSeveralFoldersAreReadFromTheFileGivenForEach) {
  JobScene s;
  const std::string other = s.MakeFolder("other");
  s.Input("a.txd", "from in");
  sw::test::WriteBytes(fs::path(other) / "c.txd", "from other");
  // A decoy: a job that looked c.txd up in the scene's usual folder would import these bytes and
  // fail the comparison below.
  sw::test::WriteBytes(fs::path(s.in) / "c.txd", "not this one");
  // The folder is left empty and the last list gives one path per name, paired by index: a.txd
  // comes from "in" and c.txd from "other".
  RunImport({s.archive.img, false, {}, {"a.txd", "c.txd"}, {s.in + "/a.txd", other + "/c.txd"}},
            s.record, s.progress);
  EXPECT_EQ(s.record.ReplacedCount, 2);
  std::string expected = s.OriginalWith(1, "from in");
  expected.replace(std::size_t{4} * 2048, 10, "from other");
  EXPECT_EQ(s.Data(), expected);
}

TEST(ImportJobTest, MissesAreListedAsFailedAndLeaveTheDataFileUnchanged) {
  for (const bool backup : {true, false}) {
    JobScene s;
    s.Input("missing.txd", "x");
    s.Input("A.TXD", "x");  // the directory has a.txd: names match case-sensitively
    // One byte more than big.txd's single sector of 2048. The scene's grow flag is off, so the
    // file counts as a miss instead of moving to a larger slot.
    s.Input("big.txd", sw::test::Pattern(2049, 3));
    s.Import({"missing.txd", "A.TXD", "big.txd"}, backup);

    EXPECT_EQ(s.record.ReplacedCount, 0);
    EXPECT_EQ(Failed(s.record), (Strings{"missing.txd", "A.TXD", "big.txd"}));
    // The progress moves on for a failed name as well, so it still reaches its maximum of 3.
    EXPECT_EQ(s.progress.positions, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.Data(), s.original);
    // No slot was written, so no set is left: the entry too large for its file is not even
    // copied, as its slot stays as it is.
    EXPECT_FALSE(fs::exists(s.backupFolder));
    EXPECT_FALSE(fs::exists(s.dirBackup));
    ExpectNothingHiddenLeft(s);
  }
}

TEST(ImportJobTest, MissingDirectoryFileEndsTheRunBeforeAnythingIsCreated) {
  for (const bool backup : {true, false}) {
    JobScene s;
    fs::remove(s.archive.dir);
    s.Input("a.txd", "new");
    try {
      s.Import({"a.txd"}, backup);
      ADD_FAILURE() << "the run should have ended with an error";
    } catch (const platform::FileError& e) {
      // The error has to name the directory file, which tells this end of the run from a failure
      // on the data file or on an input.
      EXPECT_EQ(e.Path(), s.archive.dir);
    }
    // The run ends by exception before any name is handled, so a.txd is counted neither as
    // replaced nor as failed.
    EXPECT_EQ(s.record.ReplacedCount, 0);
    EXPECT_EQ(s.record.ErrorCount, 0);
    EXPECT_TRUE(s.progress.positions.empty());
    EXPECT_EQ(s.Data(), s.original);
    EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.img", "in"}));
  }
}

TEST(ImportJobTest, DataFileHeldByAnotherOpenerEndsTheRunBeforeItIsWritten) {
  for (const bool backup : {true, false}) {
    JobScene s;
    s.Input("missing.txd", "x");
    s.Input("a.txd", "new");
    {
      // This stream keeps the data file open for as long as the inner block lasts. The block must
      // end before the checks that read the archive through Data().
      const platform::FileStream held(sw::platform::HostDisk(), s.archive.img,
                                      platform::OpenMode::ReadExisting);
      try {
        // b.dff has an entry but was given no file; it is not among the failures expected below,
        // so the run ends before it gets that far.
        s.Import({"missing.txd", "a.txd", "b.dff"}, backup);
        ADD_FAILURE() << "the run should have ended with an error";
      } catch (const platform::FileError& e) {
        EXPECT_EQ(e.Path(), s.archive.img);
        EXPECT_NE(std::string(e.what()).find("wird von einem anderen Programm verwendet"),
                  std::string::npos);
      }
    }
    // With backup on, the copies are taken first, and taking them needs the data file.
    EXPECT_EQ(Failed(s.record), backup ? Strings{} : Strings{"missing.txd"});
    EXPECT_EQ(s.record.ReplacedCount, 0);
    EXPECT_EQ(s.Data(), s.original);
    // Holds both when the folder was never made and when it was made and left empty, as Names
    // gives an empty list for either.
    EXPECT_TRUE(Names(s.backupFolder).empty());
    ExpectNothingHiddenLeft(s);
  }
}

TEST(ImportJobTest, BackupFolderThatCannotBeMadeEndsTheRunBeforeAnyFileIsReplaced) {
  JobScene s;
  sw::test::WriteBytes(s.backupFolder, "a file where the folder belongs");
  s.Input("missing.txd", "x");
  s.Input("a.txd", "new");
  try {
    s.Import({"missing.txd", "a.txd", "b.dff"}, true);
    ADD_FAILURE() << "the run should have ended with an error";
  } catch (const platform::FileError& e) {
    // The failure shows at the first copy to be created inside the supposed folder, so the error
    // carries that copy's path and not the folder's.
    EXPECT_EQ(e.Operation(), platform::FileOp::Create);
    EXPECT_EQ(e.Path(), s.backupFolder + sw::test::Sep() + "a.txd");
  }
  // missing.txd is first in the selection and still not counted: the copies are taken for the
  // whole selection before any name is handled.
  EXPECT_EQ(s.record.ErrorCount, 0);
  EXPECT_EQ(s.record.ReplacedCount, 0);
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_EQ(sw::test::ReadBytes(s.backupFolder), "a file where the folder belongs");
  EXPECT_FALSE(fs::exists(s.dirBackup));
  ExpectNothingHiddenLeft(s);
}

TEST(ImportJobTest, ALaterImportKeepsTheBackupCopyOfTheFirst) {
  JobScene s;
  s.Input("a.txd", "first");
  s.Import({"a.txd"}, true);
  // By now the slot begins with "first". A second run that took its copy anew would keep those
  // bytes and lose the original ones.
  const std::string second = s.Input("a.txd", "second");
  s.Import({"a.txd"}, true);
  // Both runs use the same record, so a count of 1 shows that each run starts its counts afresh
  // instead of adding to the last.
  EXPECT_EQ(s.record.ReplacedCount, 1);
  // "second" is one byte longer than "first" and covers it fully. A shorter text would leave the
  // tail of "first" in the slot, and this comparison with the original would fail.
  EXPECT_EQ(s.Data(), s.OriginalWith(1, second));
  EXPECT_EQ(sw::test::ReadBytes(s.backupFolder + sw::test::Sep() + "a.txd"), s.OriginalSlot(1, 2));
}

TEST(ImportJobTest, EveryCopyAndTheDirectoryBackupAreOnTheDiskBeforeTheFirstSlotIsWritten) {
  JobScene s;
  s.Input("a.txd", "1");
  s.Input("b.dff", "2");
  s.Input("c.txd", "3");
  sw::test::FaultDisk disk;
  s.disk = &disk;
  const std::vector<sw::test::TracedOperation> ops = sw::test::TraceRun(disk, [&] {
    s.Import({"a.txd", "b.dff", "c.txd"}, true);
  });
  EXPECT_EQ(s.record.ReplacedCount, 3);

  const auto firstSlotWrite = std::find_if(ops.begin(), ops.end(), [&](const auto& t) {
    return t.op == sw::test::DiskOp::Write && t.path == s.archive.img;
  });
  // The position bounds the counts made by before(); if it were the end, they would take in the
  // whole trace and prove nothing about order, so the test stops here.
  ASSERT_NE(firstSlotWrite, ops.end());
  const auto before = [&](sw::test::DiskOp op, const std::string& path) {
    return std::count_if(ops.begin(), firstSlotWrite,
                         [&](const auto& t) { return t.op == op && t.path == path; });
  };
  // The directory is copied once per run; each copy is written staged, synced, then named,
  // and the folders that lead to them are synced.
  const auto first = [&](sw::test::DiskOp op, const std::string& path) {
    // Gives the end when there is no such operation, so an expected earlier step that is missing
    // fails EXPECT_LT. A missing later step would pass it, which is why the copies' commits are
    // counted as well.
    return std::find_if(ops.begin(), ops.end(),
                        [&](const auto& t) { return t.op == op && t.path == path; });
  };
  const std::string record = s.backupFolder + sw::test::Sep() + Record;
  EXPECT_EQ(before(sw::test::DiskOp::Stage, s.dirBackup), 1);
  EXPECT_EQ(before(sw::test::DiskOp::Stage, record), 1);
  EXPECT_LT(first(sw::test::DiskOp::SyncFile, record), first(sw::test::DiskOp::Commit, record));
  // The record is named, and its name on the disk, before the directory backup file and every
  // copy get theirs: no copy of ours is ever without the record that lists it.
  const auto recordNamed = first(sw::test::DiskOp::Commit, record);
  // The search starts at the record's commit, since a sync of the folder made before that would
  // not put the record's name on the disk.
  const auto recordOnDisk = std::find_if(recordNamed, ops.end(), [&](const auto& t) {
    return t.op == sw::test::DiskOp::SyncFolder && t.path == s.backupFolder;
  });
  EXPECT_LT(recordOnDisk, first(sw::test::DiskOp::Commit, s.dirBackup));
  for (const char* name : {"a.txd", "b.dff", "c.txd"}) {
    const std::string copy = s.backupFolder + sw::test::Sep() + name;
    EXPECT_EQ(before(sw::test::DiskOp::Stage, copy), 1) << name;
    EXPECT_EQ(before(sw::test::DiskOp::SyncFile, copy), 1) << name;
    EXPECT_EQ(before(sw::test::DiskOp::Commit, copy), 1) << name;
    EXPECT_LT(first(sw::test::DiskOp::SyncFile, copy), first(sw::test::DiskOp::Commit, copy))
        << name << " got its name before its bytes were on the disk";
    EXPECT_LT(recordOnDisk, first(sw::test::DiskOp::Commit, copy)) << name;
  }
  // Two syncs serve the record and three copies together: the names are synced as a group, not
  // once per copy.
  EXPECT_EQ(before(sw::test::DiskOp::SyncFolder, s.backupFolder), 2);
  EXPECT_EQ(before(sw::test::DiskOp::SyncFolder, s.folder.Path().string()), 1);
  EXPECT_EQ(sw::test::ReadBytes(s.dirBackup), sw::test::ReadBytes(s.archive.dir));
}

TEST(ImportJobTest, LeftoversOfACrashedRunAreRemovedAndThoseOfARunningOneKept) {
  // The child process runs this same test in the role "running". It must turn off here, before a
  // scene is built, and do no more than stay alive until the parent lets it go.
  if (sw::test::ChildRole() == "running") {
    sw::test::WaitForParent();
    return;
  }
  JobScene s;
  s.Input("a.txd", "new");
  const std::string dead = "999999999";  // beyond any process id the system gives
  // Lives until the test ends, so its process id belongs to a running process throughout the
  // import below.
  const sw::test::ChildProcess running("running");
  const std::string alive = std::to_string(running.Id());
  const fs::path f = s.folder.Path();
  // A leftover's name ends in a process id and a number. This one is a folder with a file in it,
  // so removing it has to take its content along.
  fs::create_directory(f / (".gta3_img.sektorwerk-" + dead + "-0"));
  sw::test::WriteBytes(f / (".gta3_img.sektorwerk-" + dead + "-0") / "a.txd", "half");
  sw::test::WriteBytes(f / (".gta3.dirbak.sektorwerk-" + dead + "-3"), "half");
  fs::create_directory(f / (".gta3_img.sektorwerk-" + alive + "-1"));
  // Shares the leftovers' prefix but has no process id after it, so it must be taken for the
  // user's own file and kept.
  sw::test::WriteBytes(f / ".gta3_img.sektorwerk-notes", "mine");
  s.MakeFolder("gta3_img");
  // Staged copies lie inside the backup folder, so the clean-up has to look there too, and for
  // b.dff, which this run does not import.
  sw::test::WriteBytes(fs::path(s.backupFolder) / (".b.dff.sektorwerk-" + dead + "-5"), "half");

  s.Import({"a.txd"}, true);
  EXPECT_EQ(s.record.ReplacedCount, 1);
  // A process id begins with a digit, which sorts before the "n" of "notes", so the expected order
  // holds whatever id the child was given.
  EXPECT_EQ(Names(s.folder.Path()),
            (Strings{".gta3_img.sektorwerk-" + alive + "-1", ".gta3_img.sektorwerk-notes",
                     "gta3.dir", "gta3.dirbak", "gta3.img", "gta3_img", "in"}));
  EXPECT_EQ(Names(s.backupFolder), (Strings{Record, "a.txd"}));
}

TEST(ImportJobTest, AnImportThatLeavesNoCopyTakesAwayOnlyWhatItMade) {
  {
    JobScene s;  // no set, and no selected name has a slot to keep
    s.Input("missing.txd", "x");
    s.Input("A.TXD", "x");
    s.Import({"missing.txd", "A.TXD"});
    // A name without an entry is a plain miss, also where another differs from it in case.
    ASSERT_EQ(s.record.Outcomes.size(), 2U);
    EXPECT_EQ(s.record.Outcomes[0].fate, Fate::NoEntry);
    EXPECT_EQ(s.record.Outcomes[1].fate, Fate::NoEntry);
    // The fate is the same for both names; the kind alone tells that an entry differing in case,
    // a.txd, exists.
    EXPECT_EQ(s.record.Outcomes[1].kind, "caseOnly");
    EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "in"}));
  }
  {
    JobScene s;  // the user's folder, with a mod where the only copy would go
    s.MakeFolder("gta3_img");
    sw::test::WriteBytes(s.backupFolder + sw::test::Sep() + "a.txd", "a mod");
    s.Input("a.txd", "new");
    s.Import({"a.txd"});
    // The file in the way is not in any record of a set, so a.txd is refused; overwriting it would
    // destroy the user's mod.
    EXPECT_EQ(test::Refused(s.record), Strings{"a.txd"});
    EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "gta3_img", "in"}));
    // The folder was there before and stays, holding just the mod: no record of a set remains in
    // it.
    EXPECT_EQ(Names(s.backupFolder), Strings{"a.txd"});
  }
  {
    JobScene s;  // a set there before: it stays as it was
    s.Input("b.dff", "new b");
    s.Import({"b.dff"});
    s.Input("missing.txd", "x");
    s.Import({"missing.txd"});
    EXPECT_EQ(Names(s.backupFolder), (Strings{Record, "b.dff"}));
    EXPECT_TRUE(fs::exists(s.dirBackup));
    // Shows that the set is still usable and not merely present: the missed import must not have
    // harmed the record or the copy of b.dff.
    s.Restore();
    EXPECT_EQ(s.Data(), s.original);
  }
}

TEST(ImportJobTest, AFailureAtAnyDiskOperationLeavesNoPartialBackupCopyAndNoSlotWithoutOne) {
  // long.txd's slot is copied in two blocks; failing each operation of the run in turn hits
  // the copy's staging, its writes, its sync and its naming, and everything around them.
  sw::test::FaultDisk disk;
  std::vector<sw::test::TracedOperation> trace;
  {
    JobScene s;
    s.disk = &disk;
    s.Input("long.txd", "new");
    // A run without faults lists the operations to fail. It has a scene of its own, so that each
    // failing run can begin with a fresh, unchanged archive.
    trace = sw::test::TraceRun(disk, [&] { s.Import({"long.txd"}, true); });
    ASSERT_EQ(s.record.ReplacedCount, 1);
  }
  // Guards the sweep itself: if no fault ever hit a write of the copy, the checks on partial
  // copies would pass without having been put to the test.
  bool failedWritingTheCopy = false;
  // Tried adds one point past the last operation, where point.operation is null and no fault
  // fires; that run has to succeed like the first.
  sw::test::FailAtEveryOperation(
      "import", trace, sw::test::PastTheEnd::Tried, [&](const sw::test::FailurePoint& point) {
        JobScene s;
        s.disk = &disk;
        const std::string copy = s.backupFolder + sw::test::Sep() + "long.txd";
        s.Input("long.txd", "new");
        // Armed after the scene and its input are in place, so that the count of operations begins
        // with the import.
        disk.Arm(point.k);
        try {
          s.Import({"long.txd"}, true);
        } catch (const platform::FileError& e) {
          // Gathers over all runs, so one failed write of the copy is enough. A run that ends
          // without an exception is accepted too, and is judged by the state of the disk below.
          failedWritingTheCopy |= e.Path() == copy && e.Operation() == platform::FileOp::Write;
        }
        // Read before disarming, which in turn comes before the checks, so that no fault can hit
        // what follows.
        const bool fired = disk.Fired();
        disk.Disarm();
        EXPECT_EQ(fired, point.operation != nullptr);

        if (fs::exists(copy)) {
          // The copy must be all 40 sectors, 81920 bytes; one holding just its first block would
          // differ. Whether the slot was already rewritten is left open here, as either state can
          // be restored from a whole copy.
          EXPECT_EQ(sw::test::ReadBytes(copy), s.OriginalSlot(6, 40));
          EXPECT_TRUE(fs::exists(s.dirBackup)) << "a copy without its directory backup";
        } else {
          EXPECT_EQ(s.Data(), s.original) << "replaced without its backup copy";
        }
        ExpectNothingHiddenLeft(s);
        if (!fired) {
          EXPECT_EQ(s.record.ReplacedCount, 1);
          EXPECT_EQ(sw::test::ReadBytes(copy), s.OriginalSlot(6, 40));
        }
      });
  EXPECT_TRUE(failedWritingTheCopy);
}

}  // namespace
}  // namespace sw::jobs
