// A restore writes back and deletes only what it has proven to be the set's, into the archive
// it has proven to be the set's; an import leaves only what it did, and says what it did.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "jobs/ImportPlan.h"
#include "jobs/SetRecord.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/Sha256.h"
#include "tests/jobs/JobScene.h"
#include "tests/jobs/SealedRecord.h"
#include "tests/support/FaultDisk.h"

namespace sw::jobs::test {
namespace {

using sw::test::Pattern;
using sw::test::ReadBytes;
using sw::test::Sep;
using sw::test::WriteBytes;
using Strings = std::vector<std::string>;
const std::string Record(SetRecordName);

// A scene whose set holds copies of a.txd and b.dff, whose slots hold the imported bytes.
void ImportAB(JobScene& s) {
  s.Input("a.txd", "new a");
  s.Input("b.dff", "new b");
  s.Import({"a.txd", "b.dff"});
  ASSERT_EQ(s.record.ReplacedCount, 2);
  s.record = RunRecord{};
}

// What the files of a scene's folder hold, the backup folder's included, to tell that nothing
// was written or deleted.
std::vector<std::pair<std::string, std::string>> Everything(const JobScene& s) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& item : fs::recursive_directory_iterator(s.folder.Path())) {
    if (item.is_regular_file()) {
      files.emplace_back(item.path().string(), ReadBytes(item.path()));
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs a restore of the set marked by setFile into archive and gives its error, if any.
std::optional<platform::FileError> RestoreOf(JobScene& s, const std::string& setFile,
                                             const std::string& archive,
                                             bool overwriteChanged = false) {
  try {
    RestoreInputs inputs = TakeRestoreInputs(setFile, archive);
    inputs.overwriteChanged = overwriteChanged;
    RunRestore(inputs, s.record, s.progress);
  } catch (const platform::FileError& error) {
    return error;
  }
  return std::nullopt;
}

std::vector<std::string> Kinds(const RunRecord& record) {
  std::vector<std::string> kinds;
  for (const NameOutcome& outcome : record.Outcomes) {
    kinds.push_back(outcome.kind);
  }
  return kinds;
}

TEST(SetProofTest, OnlyADirectoryBackupFileIsTakenForASetAndNothingElseIsEverDeleted) {
  // A typing mistake in the set's field: the archive itself, its directory, a text file, a
  // replacement file, another archive whose name less seven characters leads to this set.
  JobScene s;
  ImportAB(s);
  WriteBytes(s.folder / "readme.txt", "notes");
  const auto hd = sw::test::WriteArchive(s.folder.Path(), "gta3_hd", {{"a.txd", 1, 2, "HD"}});
  const Strings named = {s.archive.img, s.archive.dir, s.folder / "readme.txt",
                         s.in + Sep() + "a.txd", hd.img};
  const auto before = Everything(s);
  for (const std::string& path : named) {
    SCOPED_TRACE(path);
    const std::optional<platform::FileError> error = RestoreOf(s, path, s.archive.img);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Path(), path);
    EXPECT_NE(std::string(error->what()).find("keine Backup-Datei"), std::string::npos)
        << error->what();
    // Also a run given such a file by hand writes and deletes nothing.
    RestoreInputs inputs{path, s.archive.img, s.backupFolder, {"a.txd"}};
    EXPECT_THROW(RunRestore(inputs, s.record, s.progress), platform::FileError);
    EXPECT_EQ(Everything(s), before);
  }
  EXPECT_FALSE(RestoreOf(s, s.dirBackup, s.archive.img));
  EXPECT_EQ(s.Data(), s.original);
}

TEST(SetProofTest, ARestoreIntoAnotherArchiveWritesOnlyWhereItFindsWhatTheSetWrote) {
  // Another archive of the same layout: as the set's began (no mod in it), or modded otherwise;
  // and the set copied beside another archive of that name.
  enum class Other { Pristine, ModdedOtherwise, CopiedBesideAnother };
  for (const Other other : {Other::Pristine, Other::ModdedOtherwise, Other::CopiedBesideAnother}) {
    SCOPED_TRACE(static_cast<int>(other));
    JobScene s;
    ImportAB(s);
    const std::string imported = s.Data();
    fs::path folder = s.folder.Path();
    std::string dirBackup = s.dirBackup;
    std::string archive = s.folder / "other.img";
    if (other == Other::CopiedBesideAnother) {
      folder = s.folder.Path() / "elsewhere";
      fs::create_directory(folder);
      fs::copy(s.backupFolder, folder / "gta3_img");
      fs::copy_file(s.dirBackup, folder / "gta3.dirbak");
      dirBackup = (folder / "gta3.dirbak").string();
      archive = (folder / "gta3.img").string();
    }
    const std::string base = fs::path(archive).stem().string();
    fs::copy_file(s.archive.dir, folder / (base + ".dir"));
    std::string bytes = s.original;
    if (other != Other::Pristine) {
      bytes.replace(2048, 9, "other mod");
    }
    WriteBytes(archive, bytes);

    const std::optional<platform::FileError> error = RestoreOf(s, dirBackup, archive);
    EXPECT_FALSE(error) << error->what();
    EXPECT_EQ(s.record.ReplacedCount, 0);
    EXPECT_EQ(ReadBytes(archive), bytes) << "the other archive was written";
    if (other == Other::Pristine) {
      // Its slots hold the originals already; the set is not used up by it.
      EXPECT_EQ(Kinds(s.record), (Strings{"alreadyOriginalKept", "alreadyOriginalKept"}));
      EXPECT_NE(AlreadyBackMessage(s.record).find("bleiben im Backup-Satz"), std::string::npos);
    } else {
      EXPECT_EQ(Kinds(s.record), (Strings{"changedSinceImport", "alreadyOriginalKept"}));
      EXPECT_NE(s.record.Outcomes[0].detail.find("seit dem Import verändert"), std::string::npos);
    }
    // The set stays whole for its own archive, which it then gives back byte for byte.
    EXPECT_EQ(s.Data(), imported);
    EXPECT_EQ(Names(s.backupFolder), (Strings{Record, "a.txd", "b.dff"}));
    s.record = RunRecord{};
    EXPECT_FALSE(RestoreOf(s, s.dirBackup, s.archive.img));
    EXPECT_EQ(s.record.ReplacedCount, 2);
    EXPECT_EQ(s.Data(), s.original);
    EXPECT_FALSE(fs::exists(s.dirBackup));
  }
}

TEST(SetProofTest, AskedToTheRestoreWritesTheOriginalsOverAChangeMadeSince) {
  JobScene s;
  ImportAB(s);
  std::string changed = s.Data();
  changed.replace(2048, 11, "another mod");  // another tool, or an import without backup
  WriteBytes(s.archive.img, changed);
  EXPECT_FALSE(RestoreOf(s, s.dirBackup, s.archive.img));
  EXPECT_EQ(Kinds(s.record), (Strings{"changedSinceImport", ""}));
  EXPECT_EQ(s.record.ReplacedCount, 1);
  EXPECT_EQ(Names(s.backupFolder), (Strings{Record, "a.txd"}));
  EXPECT_EQ(s.Slot(1, 2).substr(0, 11), "another mod");

  s.record = RunRecord{};
  EXPECT_FALSE(RestoreOf(s, s.dirBackup, s.archive.img, true));
  EXPECT_EQ(s.record.ReplacedCount, 1);
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_FALSE(fs::exists(s.backupFolder));
}

TEST(SetProofTest, ARecordThatCannotProveItselfStopsTheRestoreBeforeAnythingChanges) {
  // Rows: what is done to the set's record, which the restore must then refuse.
  struct Row {
    const char* what;
    std::function<void(JobScene&)> change;
  };
  const std::vector<Row> rows = {
      {"cut short at a line end",
       [](JobScene& s) {
         const std::string text = ReadBytes(s.RecordFile());
         WriteBytes(s.RecordFile(), text.substr(0, text.find("kopie b.dff")));
       }},
      {"the data file's length lowered by hand",
       [](JobScene& s) {
         std::string text = ReadBytes(s.RecordFile());
         const std::size_t at = text.find("\ndaten ");
         text.replace(at, text.find('\n', at + 1) - at, "\ndaten 0");
         WriteBytes(s.RecordFile(), text);
       }},
      {"the same in a record of the version before, which could not prove itself",
       [](JobScene& s) {
         // A grown set's record of the second version, whose data file length lies before its
         // entries' end: a restore would cut the data file below them.
         const std::string dir = ReadBytes(s.archive.dir);
         platform::Sha256 hash;
         hash.Update(dir.data(), dir.size());
         const std::string dirHash = platform::HexOf(hash.Finish());
         WriteBytes(s.RecordFile(), "Sektorwerk-Sicherungssatz 2\nverzeichnis " +
                                        std::to_string(dir.size()) + " " + dirHash +
                                        "\ndaten 0\nneu " + std::to_string(dir.size()) + " " +
                                        dirHash + " " + std::to_string(s.original.size()) + "\n");
       }},
      {"a name that leads out of the backup folder, beside an entry of that name",
       [](JobScene& s) {
         // The directory gets an entry "../victim.txd"; the record, sealed, lists its copy.
         std::vector<sw::test::FixtureEntry> entries = SceneEntries();
         entries.push_back({"../victim.txd", 3, 1, ""});
         WriteBytes(s.archive.dir, sw::test::DirectoryBytes(entries));
         WriteBytes(s.dirBackup, ReadBytes(s.archive.dir));
         WriteBytes(s.folder / "victim.txd", s.OriginalSlot(3, 1));
         std::string text = ReadBytes(s.RecordFile());
         text.replace(text.find("kopie b.dff"), 11, "kopie ..%2Fvictim.txd");
         WriteBytes(s.RecordFile(), Sealed(text));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    JobScene s;
    ImportAB(s);
    row.change(s);
    s.Input("c.txd", "new c");
    const auto before = Everything(s);
    const std::optional<platform::FileError> error = RestoreOf(s, s.dirBackup, s.archive.img);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Path(), s.RecordFile()) << error->what();
    EXPECT_EQ(Everything(s), before);
    // Nor does an import go on with such a set.
    EXPECT_THROW(s.Import({"c.txd"}), platform::FileError);
    EXPECT_EQ(Everything(s), before);
  }
}

TEST(SetProofTest, AGrownSetKeepsEveryOriginalByteItMayNeedAndRefusesWhatWouldCostOne) {
  JobScene s;
  s.grow = true;
  s.Input("b.dff", Pattern(5000, 1));  // larger than its slot: to the end, a guard at its slot
  s.Import({"b.dff"});
  ASSERT_EQ(s.record.ReplacedCount, 1);
  ASSERT_EQ(Names(s.backupFolder), (Strings{Record, "b.dff"})) << "no copy of the old slot";
  const std::string grownDir = ReadBytes(s.archive.dir);

  // A file named like the guard at b.dff's old slot is refused, with or without backup.
  for (const bool backup : {true, false}) {
    s.record = RunRecord{};
    s.Input("swgap000001.swg", "mine");
    s.Import({"swgap000001.swg"}, backup);
    EXPECT_EQ(Kinds(s.record), (Strings{"guardRecord"}));
    EXPECT_EQ(s.Slot(3, 1), s.OriginalSlot(3, 1));
  }

  // Another program writes into the old slot, which the guard holds: the restore puts the
  // directory back and says that b.dff changed, and keeps its copy until asked.
  std::string data = s.Data();
  data.replace(std::size_t{3} * 2048, 5, "later");
  WriteBytes(s.archive.img, data);
  s.record = RunRecord{};
  EXPECT_FALSE(RestoreOf(s, s.dirBackup, s.archive.img));
  EXPECT_EQ(Kinds(s.record), (Strings{"changedSinceImport"}));
  EXPECT_EQ(ReadBytes(s.archive.dir), ReadBytes(s.dirBackup));
  EXPECT_EQ(Names(s.backupFolder), (Strings{Record, "b.dff"}));
  s.record = RunRecord{};
  EXPECT_FALSE(RestoreOf(s, s.dirBackup, s.archive.img, true));
  EXPECT_EQ(s.record.ReplacedCount, 1);
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_FALSE(fs::exists(s.dirBackup));
  (void)grownDir;
}

TEST(SetProofTest, AGrownSetWhoseRecordIsGoneIsNeverTakenForOneOfAnEarlierVersion) {
  JobScene s;
  s.grow = true;
  s.Input("b.dff", Pattern(5000, 1));
  s.Import({"b.dff"});
  s.DropRecord();
  const std::string begun = ReadBytes(s.dirBackup);
  s.record = RunRecord{};
  s.Input("a.txd", "new a");
  try {
    s.Import({"a.txd"});
    ADD_FAILURE() << "an import wrote over the directory the set began with";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Path(), s.dirBackup);
  }
  EXPECT_EQ(ReadBytes(s.dirBackup), begun);
  EXPECT_EQ(s.record.ReplacedCount, 0);
}

TEST(SetProofTest, TheCountsOfAnImportAreWhatTheGameReads) {
  {
    // A full disk when the grown directory is to take its name: the files that fit are in,
    // the grown one is not, and only the former count.
    JobScene s;
    sw::test::FaultDisk disk;
    s.disk = &disk;
    s.grow = true;
    s.Input("a.txd", "new a");
    s.Input("b.dff", Pattern(5000, 1));
    disk.SetHook([&](const sw::test::TracedOperation& operation) {
      if (operation.op == sw::test::DiskOp::Commit && operation.path == s.archive.dir) {
        disk.Arm(1, sw::test::FaultMode::Once, platform::DiskError::NoSpace);
      }
    });
    EXPECT_THROW(s.Import({"a.txd", "b.dff"}), platform::FileError);
    EXPECT_EQ(s.record.ReplacedCount, 1);
    EXPECT_EQ(s.record.Outcomes.size(), 1U);
    EXPECT_EQ(archive::FindRecords(s.archive.img, "b.dff").front().byteStart, 3U * 2048);
  }
  {
    // An import that ends before its first write leaves no set and names no backup folder.
    JobScene s;
    s.Input("a.txd", "new a");
    std::optional<platform::FileError> error;
    {
      const platform::FileStream held(platform::HostDisk(), s.archive.img,
                                      platform::OpenMode::ReadExisting);
      try {
        s.Import({"a.txd"});
      } catch (const platform::FileError& e) {
        error = e;
      }
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Path(), s.archive.img);
    EXPECT_FALSE(fs::exists(s.backupFolder));
    EXPECT_FALSE(fs::exists(s.dirBackup));
    EXPECT_FALSE(NamesBackupFolder({s.archive.img, true, s.in, {"a.txd"}}, s.record));
  }
  {
    // A name whose first record, the one the game reads, is empty: refused, with the check
    // agreeing; growing, the file goes to the end in that very record.
    for (const bool grow : {false, true}) {
      JobScene s;
      std::vector<sw::test::FixtureEntry> entries = SceneEntries();
      entries.insert(entries.begin(), {"c.txd", 0, 0, ""});
      WriteBytes(s.archive.dir, sw::test::DirectoryBytes(entries));
      const std::string dir = ReadBytes(s.archive.dir);
      // c.txd twice, whose places in the directory the guards move on.
      const auto tripsOf = [&] {
        Strings trips = sw::test::GameTrips(s.archive.img);
        for (std::string& trip : trips) {
          trip.erase(0, trip.find(' '));
        }
        return trips;
      };
      const Strings trips = tripsOf();
      s.grow = grow;
      s.Input("c.txd", "new c");
      ImportInputs inputs{s.archive.img, true, s.in, {"c.txd"}};
      inputs.grow = grow;
      {
        platform::FileStream directory(platform::HostDisk(), s.archive.dir,
                                       platform::OpenMode::ReadExisting);
        const ImportPlan plan = PlanImport(inputs, directory.File());
        EXPECT_EQ(ForeseeImport(inputs, *plan.Find("c.txd")).kind,
                  grow ? std::string() : std::string("firstRecordEmpty"));
      }
      s.Import({"c.txd"});
      EXPECT_EQ(Kinds(s.record), (Strings{grow ? "" : "firstRecordEmpty"}));
      EXPECT_EQ(s.Slot(4, 1), s.OriginalSlot(4, 1)) << "the record the game does not read";
      if (grow) {
        const auto records = archive::FindRecords(s.archive.img, "c.txd");
        EXPECT_EQ(records.front().byteStart, 46U * 2048);
        EXPECT_EQ(tripsOf(), trips);
        s.record = RunRecord{};
        s.Restore();
        EXPECT_EQ(ReadBytes(s.archive.dir), dir);
        EXPECT_EQ(s.Data(), s.original);
      }
    }
  }
}

TEST(SetProofTest, ADamagedDirectorySteersNoWrite) {
  // A record far past the data file's end, and one past 4 GiB (at sector 0xFFFFFFFF).
  struct Row {
    const char* what;
    sw::test::FixtureEntry record;
    bool backup;
    const char* kind;
  };
  const std::vector<Row> rows = {
      {"past 4 GiB, without backup", {"far.txd", 0xFFFFFFFFU, 1, ""}, false, "slotPastFourGiB"},
      {"past 4 GiB, with backup", {"far.txd", 0xFFFFFFFFU, 1, ""}, true, "slotPastFourGiB"},
      {"past the data file's end, with backup", {"far.txd", 100000, 1, ""}, true, "slotPastEnd"},
      {"past the data file's end, without backup: it grows there",
       {"far.txd", 60, 1, ""},
       false,
       ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    JobScene s;
    std::vector<sw::test::FixtureEntry> entries = SceneEntries();
    entries.push_back(row.record);
    WriteBytes(s.archive.dir, sw::test::DirectoryBytes(entries));
    s.Input("far.txd", "far");
    ImportInputs inputs{s.archive.img, row.backup, s.in, {"far.txd"}};
    {
      platform::FileStream directory(platform::HostDisk(), s.archive.dir,
                                     platform::OpenMode::ReadExisting);
      const ImportPlan plan = PlanImport(inputs, directory.File());
      EXPECT_EQ(ForeseeImport(inputs, *plan.Find("far.txd")).kind, row.kind);
    }
    s.Import({"far.txd"}, row.backup);
    EXPECT_EQ(Kinds(s.record), (Strings{row.kind}));
    if (std::string(row.kind).empty()) {
      EXPECT_EQ(fs::file_size(s.archive.img), 60U * 2048 + 3);
    } else {
      EXPECT_EQ(s.Data(), s.original);
      EXPECT_FALSE(fs::exists(s.backupFolder));
    }
  }
}

TEST(SetProofTest, WhatAKilledRunLeftGoesWithTheNextRun) {
  // A run ended by force leaves its set's hold behind: a hidden file beside the .dirbak.
  JobScene s;
  const std::string lock = s.folder / ".gta3.dirbak.sektorwerk-lock";
  WriteBytes(lock, "");
  s.Input("a.txd", "new a");
  s.Import({"a.txd"}, false);
  EXPECT_EQ(s.record.ReplacedCount, 1);
  EXPECT_FALSE(fs::exists(lock));
}

}  // namespace
}  // namespace sw::jobs::test
