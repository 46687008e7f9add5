// Files without an entry added as new entries at the archive's end, with backup on and when
// asked: the game reads them as meant, and the restore gives the archive back byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "jobs/GrownDirectory.h"
#include "jobs/ImportPlan.h"
#include "platform/FileStream.h"
#include "tests/jobs/JobScene.h"
#include "tests/support/FaultDisk.h"

namespace sw::jobs::test {
namespace {

using sw::test::Pattern;
using sw::test::ReadBytes;
using sw::test::WriteBytes;
using Strings = std::vector<std::string>;

// A file to import, of so many bytes; from a second folder where another file of the run has
// the same name but for case (which a folder of a system that ignores case would not hold).
struct Put {
  std::string name;
  std::size_t bytes;
  bool secondFolder = false;
};

// Where an entry's record points after the scene's last import.
struct Where {
  std::string name;
  std::uint32_t start;
  std::uint32_t sectors;
};

struct AddRow {
  const char* scene;
  std::vector<std::vector<Put>> imports;  // one run each, all with growing on
  std::vector<Where> after;
  Strings failedKinds;  // the kinds of what failed in the last run
  std::size_t added;    // entries the restore takes away
  void (*before)(JobScene&) = nullptr;
};

// The scene's directory ends in a streamed record, long.txd (sectors 6 to 45); here the data
// file goes on for a sector that no record uses, so that a new entry cannot follow long.txd in
// the data file, and the game would read the two in one go but for a guard between them.
void EndsInAStreamedRecord(JobScene& s) {
  WriteBytes(s.archive.img, s.Data() + std::string(2048, 'x'));
}

const AddRow kRows[] = {
    {"one new entry", {{{"new.txd", 3000}}}, {{"new.txd", 46, 2}}, {}, 1},
    {"new entries together with a grown one, in one directory",
     {{{"b.dff", 5000}, {"new.dff", 100}, {"new.txd", 5000}}},
     {{"b.dff", 46, 3}, {"new.dff", 49, 1}, {"new.txd", 50, 3}},
     {},
     2},
    {"a new streamed entry after a streamed last record it does not follow: a guard between",
     {{{"new.txd", 100}}},
     {{"new.txd", 47, 1}},
     {},
     1,
     EndsInAStreamedRecord},
    {"a new entry replaced again in the same set, in place and then grown",
     {{{"new.txd", 100}}, {{"new.txd", 2000}}, {{"new.txd", 9000}}},
     {{"new.txd", 46, 5}},
     {},
     1},
    {"names the game would not read as meant",
     {{{"0123456789012345678901.txd", 10},  // 26 bytes: no room for its NUL byte
       {"nodot", 10},
       {"A.TXD", 10, true},  // a.txd is there
       {"swgap000007.swg", 10},
       {"drive:a.txd", 10},  // a separator on Windows, where no file can be named so
       {" blank.txd", 10},
       {"twin.txd", 10},
       {"TWIN.TXD", 10, true}}},
     {{"twin.txd", 46, 1}},
     {"notAnEntryName", "notAnEntryName", "caseOnly", "notAnEntryName", "notAnEntryName",
      "notAnEntryName", "notAnEntryName"},
     1},
};

TEST(NewEntriesTest, EverySceneAddsWhatTheGameReadsAndTheRestoreTakesItAway) {
  for (const AddRow& row : kRows) {
    SCOPED_TRACE(row.scene);
    JobScene s;
    if (row.before != nullptr) {
      row.before(s);
    }
    const std::string data = s.Data();
    const std::string dir = ReadBytes(s.archive.dir);
    const Strings tripsBefore = sw::test::GameTrips(s.archive.img);
    unsigned seed = 1;
    std::map<std::string, std::string> latest;
    const std::string second = s.MakeFolder("in2");
    for (const std::vector<Put>& run : row.imports) {
      std::vector<std::string> names;
      std::vector<std::string> sources;
      for (const Put& put : run) {
#ifdef _WIN32
        if (put.name.find(':') != std::string::npos) {
          continue;
        }
#endif
        const fs::path source = fs::path(put.secondFolder ? second : s.in) / put.name;
        latest[put.name] = Pattern(put.bytes, seed++);
        WriteBytes(source, latest[put.name]);
        names.push_back(put.name);
        sources.push_back(source.string());
      }
      s.record = RunRecord{};
      ImportInputs inputs{s.archive.img, true, s.in, names, sources};
      inputs.grow = true;
      inputs.add = true;
      const std::uint64_t lengthBefore = fs::file_size(s.archive.img);
      RunImport(inputs, s.record, s.progress);
      // The growth told is the data file's, new entries' sectors included.
      EXPECT_EQ(s.record.GrownSectors, archive::SectorsOf(fs::file_size(s.archive.img)) -
                                           archive::SectorsOf(lengthBefore));
    }
    Strings kinds;
    for (const NameOutcome& outcome : s.record.Outcomes) {
      if (outcome.Failed()) {
        kinds.push_back(outcome.kind);
      }
    }
    Strings expected = row.failedKinds;
#ifdef _WIN32
    if (!expected.empty()) {
      expected.erase(expected.begin() + 4);  // the name with a colon was not given
    }
#endif
    EXPECT_EQ(kinds, expected);
    for (const Where& where : row.after) {
      const std::vector<archive::MatchedRecord> now =
          archive::FindRecords(s.archive.img, where.name);
      ASSERT_EQ(now.size(), 1U) << where.name;
      EXPECT_EQ(now[0].byteStart, std::uint64_t{where.start} * 2048) << where.name;
      EXPECT_EQ(now[0].slotBytes, std::uint64_t{where.sectors} * 2048) << where.name;
      const std::string& file = latest[where.name];
      EXPECT_TRUE(s.Slot(where.start, where.sectors).substr(0, file.size()) == file)
          << where.name << " does not hold its file";
    }
    // Nothing new to trip over: no chain broken, no name twice, every dot where it belongs.
    EXPECT_EQ(sw::test::GameTrips(s.archive.img), tripsBefore);

    s.record = RunRecord{};
    s.Restore();
    EXPECT_EQ(s.record.ErrorCount, 0);
    EXPECT_EQ(std::count_if(s.record.Outcomes.begin(), s.record.Outcomes.end(),
                            [](const NameOutcome& o) { return o.fate == Fate::Removed; }),
              static_cast<std::ptrdiff_t>(row.added));
    EXPECT_TRUE(ReadBytes(s.archive.dir) == dir) << "the directory is not the one it began with";
    EXPECT_TRUE(s.Data() == data) << "the data file is not the one it began with";
    EXPECT_FALSE(fs::exists(s.backupFolder));
    EXPECT_FALSE(fs::exists(s.dirBackup));
  }
}

TEST(NewEntriesTest, TwoHundredNewFilesTakeOneDirectoryAndTheRestoreTakesThemAway) {
  JobScene s;
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) {
    names.push_back("mod" + std::to_string(i) + ".dff");
    s.Input(names.back(), Pattern(100 + static_cast<std::size_t>(i) * 50, i + 1));
  }
  const std::string data = s.Data();
  const std::string dir = ReadBytes(s.archive.dir);
  sw::test::FaultDisk disk;
  s.disk = &disk;
  ImportInputs inputs{s.archive.img, true, s.in, names};
  inputs.add = true;
  inputs.disk = &disk;
  const std::vector<sw::test::TracedOperation> ops =
      sw::test::TraceRun(disk, [&] { RunImport(inputs, s.record, s.progress); });
  EXPECT_EQ(s.record.ReplacedCount, 200);
  EXPECT_EQ(AddedMessage(s.record), "200 neue Einträge ans Archiv angehängt.");
  EXPECT_EQ(std::count_if(ops.begin(), ops.end(),
                          [&](const sw::test::TracedOperation& t) {
                            return t.op == sw::test::DiskOp::Commit && t.path == s.archive.dir;
                          }),
            1);
  EXPECT_EQ(fs::file_size(s.archive.dir), dir.size() + 200 * archive::TDirRecord::Size);
  EXPECT_EQ(sw::test::GameTrips(s.archive.img), Strings{});
  s.record = RunRecord{};
  s.Restore();
  EXPECT_EQ(RemovedMessage(s.record), "200 neue Einträge entfernt.");
  EXPECT_TRUE(ReadBytes(s.archive.dir) == dir);
  EXPECT_TRUE(s.Data() == data);
}

TEST(NewEntriesTest, WithoutAskingOrWithoutBackupAFileWithoutAnEntryFailsAsBefore) {
  for (const bool backup : {true, false}) {
    JobScene s;
    s.Input("new.txd", "new");
    ImportInputs inputs{s.archive.img, backup, s.in, {"new.txd"}};
    inputs.add = !backup;  // asked for, but without backup nothing could take it away again
    RunImport(inputs, s.record, s.progress);
    ASSERT_EQ(s.record.Outcomes.size(), 1U);
    EXPECT_EQ(s.record.Outcomes[0].kind, "noEntry");
    EXPECT_EQ(s.Data(), s.original);
  }
}

TEST(NewEntriesTest, TheCheckSaysWhereANewEntryGoesAndAsWhichEntry) {
  JobScene s;
  EndsInAStreamedRecord(s);
  s.Input("new.txd", "new");
  ImportInputs inputs{s.archive.img, true, s.in, {"new.txd"}};
  inputs.add = true;
  platform::FileStream directory(platform::HostDisk(), s.archive.dir,
                                 platform::OpenMode::ReadExisting);
  const ImportPlan plan = PlanImport(inputs, directory.File());
  const NamePlan& named = *plan.Find("new.txd");
  ASSERT_TRUE(named.growth && named.growth->added);
  EXPECT_EQ(named.growth->start, 47U);
  EXPECT_EQ(named.growth->sectors, 1U);
  // Five records, then the guard that breaks the game's read from long.txd, then new.txd.
  const std::vector<NewEntryPlace> places = NewEntryPlaces(directory.File(), plan);
  ASSERT_EQ(places.size(), 1U);
  EXPECT_EQ(places[0].index, 6U);
  EXPECT_EQ(ForeseeImport(inputs, named).fate, Fate::Added);
}

}  // namespace
}  // namespace sw::jobs::test
