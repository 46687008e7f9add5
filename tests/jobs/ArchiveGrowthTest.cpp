// Imports that grow the archive: files larger than their slots go to the data file's end, or
// grow where their entry is the data file's last. Every scene ends in a restore that must give
// the data file and the directory file back byte for byte, their lengths included.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "jobs/ImportPlan.h"
#include "jobs/SetRecord.h"
#include "platform/FileError.h"
#include "tests/jobs/JobScene.h"
#include "tests/support/FaultDisk.h"

namespace sw::jobs::test {
namespace {

using sw::test::Pattern;
using sw::test::ReadBytes;
using sw::test::WriteBytes;

constexpr std::uint64_t kSector = 2048;

// A file to import under an entry's name, of so many bytes.
struct Put {
  std::string name;
  std::size_t bytes;
};

// One import run, the names it must fail, and what is done to the archive after it.
struct Step {
  std::vector<Put> files;
  std::vector<std::string> failed;
  void (*then)(JobScene&) = nullptr;
};

// Where an entry's record points after the last step.
struct Where {
  std::string name;
  std::uint32_t start;
  std::uint32_t sectors;
};

struct GrowthRow {
  const char* scene;
  std::vector<Step> steps;
  std::vector<Where> after;
  std::uint64_t dataSectors;  // the data file's length after the last step
  // The backup folder's copies after the last step: of every slot the set's imports wrote, and
  // of every moved entry's old slot.
  std::vector<std::string> copies;
  std::int32_t restored = 0;            // the entries the restore counts as written back
  void (*before)(JobScene&) = nullptr;  // makes the scene's archive other than the usual
};

// The scene's archive reaches up to 4 GiB less one sector, where far.txd ends; the file is
// sparse: none of the gap is written.
constexpr std::uint32_t kFarStart = (std::uint32_t{1} << 21U) - 2;
void EndingAt(JobScene& s, std::uint32_t farStart) {
  // After a record the game does not stream, so that no chain leads to it.
  const auto cut = archive::TDirRecord::Of(0, 0, "map.ipl").Encode();
  const auto record = archive::TDirRecord::Of(farStart, 1, "far.txd").Encode();
  WriteBytes(s.archive.dir, ReadBytes(s.archive.dir) + std::string(cut.begin(), cut.end()) +
                                std::string(record.begin(), record.end()));
  std::filesystem::resize_file(s.archive.img, (std::uint64_t{farStart} + 1) * kSector);
}
void NearFourGiB(JobScene& s) {
  EndingAt(s, kFarStart);
}
// The same, with ten sectors left below 4 GiB.
constexpr std::uint32_t kNearStart = (std::uint32_t{1} << 21U) - 11;
void TenSectorsBelowFourGiB(JobScene& s) {
  EndingAt(s, kNearStart);
}

// Another program adds a record to the directory, and takes it away again.
constexpr std::size_t kRecord = archive::TDirRecord::Size;
void AddRecordElsewhere(JobScene& s) {
  const auto record = archive::TDirRecord::Of(1, 1, "other.txd").Encode();
  WriteBytes(s.archive.dir, ReadBytes(s.archive.dir) + std::string(record.begin(), record.end()));
}
void TakeRecordAway(JobScene& s) {
  const std::string dir = ReadBytes(s.archive.dir);
  WriteBytes(s.archive.dir, dir.substr(0, dir.size() - kRecord));
}
// Another program appends a sector to the data file, and takes it away again.
void AppendElsewhere(JobScene& s) {
  WriteBytes(s.archive.img, s.Data() + std::string(kSector, 'o'));
}
void CutElsewhere(JobScene& s) {
  std::filesystem::resize_file(s.archive.img, s.Data().size() - kSector);
}

// A restore of an archive another program changed writes nothing, and says so.
void RestoreRefused(JobScene& s, const std::string& named) {
  const std::string data = s.Data();
  const std::string dir = ReadBytes(s.archive.dir);
  try {
    s.Restore();
    ADD_FAILURE() << "the restore wrote into an archive another program changed";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Path(), named) << e.what();
  }
  EXPECT_TRUE(s.Data() == data);
  EXPECT_TRUE(ReadBytes(s.archive.dir) == dir);
  EXPECT_TRUE(std::filesystem::exists(s.dirBackup));
}
void RestoreRefusedThenTakeRecordAway(JobScene& s) {
  RestoreRefused(s, s.archive.dir);
  TakeRecordAway(s);
}
void RestoreRefusedThenCut(JobScene& s) {
  RestoreRefused(s, s.archive.img);  // its length is what changed
  CutElsewhere(s);
}

// The usual archive's data file ends at sector 46, after long.txd (6, 40 sectors).
const GrowthRow kRows[] = {
    {"grow once, beside a file that fits",
     {{{{"b.dff", 5000}, {"a.txd", 100}}, {}}},
     {{"b.dff", 46, 3}, {"a.txd", 1, 2}},
     49,
     {"a.txd", "b.dff"},
     2},
    {"grow again: an entry moved before moves on, and its old sectors are used again",
     {{{{"b.dff", 5000}, {"c.txd", 3000}}, {}}, {{{"b.dff", 9000}}, {}}, {{{"big.txd", 4000}}, {}}},
     {{"b.dff", 51, 5}, {"c.txd", 49, 2}, {"big.txd", 46, 2}},
     56,
     {"b.dff", "big.txd", "c.txd"},
     3},
    {"in place, then grow",
     {{{{"c.txd", 1000}}, {}}, {{{"c.txd", 5000}}, {}}},
     {{"c.txd", 46, 3}},
     49,
     {"c.txd"},
     1},
    {"grow, then import again in place",
     {{{{"b.dff", 5000}}, {}}, {{{"b.dff", 3000}}, {}}},
     {{"b.dff", 46, 3}},
     49,
     {"b.dff"},
     1},
    {"grow the data file's last entry where it is",
     {{{{"long.txd", 100000}}, {}}},
     {{"long.txd", 6, 49}},
     55,
     {"long.txd"},
     1},
    {"grow, then grow the moved entry where it is now the last",
     {{{{"b.dff", 5000}}, {}}, {{{"b.dff", 9000}}, {}}},
     {{"b.dff", 46, 5}},
     51,
     {"b.dff"},
     1},
    {"refused past 4 GiB",
     {{{{"b.dff", 5000}, {"far.txd", 5000}}, {"b.dff", "far.txd"}}},
     {{"b.dff", 3, 1}, {"far.txd", kFarStart, 1}},
     kFarStart + 1,
     {},
     0,
     NearFourGiB},
    {"a file refused past 4 GiB leaves its room to the one after it",
     {{{{"b.dff", 40000}, {"c.txd", 10000}}, {"b.dff"}}},
     {{"b.dff", 3, 1}, {"c.txd", kNearStart + 1, 5}},
     kNearStart + 6,
     {"c.txd"},
     1,
     TenSectorsBelowFourGiB},
    {"refused after another program changed the directory",
     {{{{"b.dff", 5000}}, {}, AddRecordElsewhere},
      {{{"c.txd", 5000}}, {"c.txd"}, RestoreRefusedThenTakeRecordAway}},
     {{"b.dff", 46, 3}, {"c.txd", 4, 1}},
     49,
     {"b.dff"},
     1},
    {"refused after another program changed the data file's length",
     {{{{"b.dff", 5000}}, {}, AppendElsewhere},
      {{{"c.txd", 5000}}, {"c.txd"}, RestoreRefusedThenCut}},
     {{"b.dff", 46, 3}, {"c.txd", 4, 1}},
     49,
     {"b.dff"},
     1},
};

TEST(ArchiveGrowthTest, EveryScenePointsItsEntriesAtTheirFilesAndRestoresByteForByte) {
  for (const GrowthRow& row : kRows) {
    SCOPED_TRACE(row.scene);
    JobScene s;
    s.grow = true;
    if (row.before != nullptr) {
      row.before(s);
    }
    const std::uint64_t dataLength = std::filesystem::file_size(s.archive.img);
    const std::string dir = ReadBytes(s.archive.dir);
    const bool small = dataLength < (std::uint64_t{1} << 24U);
    ASSERT_EQ(sw::test::GameTrips(s.archive.img), std::vector<std::string>{});
    const std::string data = small ? s.Data() : std::string();

    std::map<std::string, std::string> latest;  // each name's last file that went in
    unsigned seed = 1;
    for (const Step& step : row.steps) {
      std::vector<std::string> names;
      std::map<std::string, std::string> offered;
      for (const Put& put : step.files) {
        offered[put.name] = s.Input(put.name, Pattern(put.bytes, seed++));
        names.push_back(put.name);
      }
      std::vector<std::vector<archive::MatchedRecord>> recordsBefore;
      recordsBefore.reserve(names.size());
      for (const std::string& name : names) {
        recordsBefore.push_back(archive::FindRecords(s.archive.img, name));
      }
      const std::uint64_t lengthBefore = std::filesystem::file_size(s.archive.img);
      s.record = RunRecord{};
      s.Import(names);
      EXPECT_EQ(Failed(s.record), step.failed);
      // The record tells as many entries grown as have another slot now (a new entry had none
      // before), and the data file's growth as the disk has it.
      std::int32_t grown = 0;
      for (std::size_t i = 0; i < names.size(); ++i) {
        const auto now = archive::FindRecords(s.archive.img, names[i]);
        grown += !recordsBefore[i].empty() && !SameRecords(now, recordsBefore[i]) ? 1 : 0;
      }
      EXPECT_EQ(s.record.GrownEntries, grown);
      EXPECT_EQ(s.record.GrownSectors,
                archive::SectorsOf(std::filesystem::file_size(s.archive.img)) -
                    archive::SectorsOf(lengthBefore));
      for (const auto& [name, bytes] : offered) {
        if (std::find(step.failed.begin(), step.failed.end(), name) == step.failed.end()) {
          latest[name] = bytes;
        }
      }
      if (step.then != nullptr) {
        step.then(s);
      }
    }

    for (const Where& where : row.after) {
      const std::vector<archive::MatchedRecord> now =
          archive::FindRecords(s.archive.img, where.name);
      ASSERT_EQ(now.size(), 1U) << where.name;
      EXPECT_EQ(now[0].byteStart, where.start * kSector) << where.name;
      EXPECT_EQ(now[0].slotBytes, where.sectors * kSector) << where.name;
      if (latest.contains(where.name)) {
        const std::string& file = latest[where.name];
        EXPECT_TRUE(s.Slot(where.start, where.sectors).substr(0, file.size()) == file)
            << where.name << " does not hold its file";
      }
    }
    EXPECT_EQ(std::filesystem::file_size(s.archive.img), row.dataSectors * kSector);
    EXPECT_EQ(sw::test::GameTrips(s.archive.img), std::vector<std::string>{});
    std::vector<std::string> copies = row.copies;
    if (std::filesystem::exists(s.backupFolder)) {
      copies.emplace_back(SetRecordName);
      std::sort(copies.begin(), copies.end());
    }
    EXPECT_EQ(Names(s.backupFolder), copies);

    s.record = RunRecord{};
    if (std::filesystem::exists(s.dirBackup)) {
      s.Restore();
    }
    EXPECT_EQ(s.record.ErrorCount, 0);
    EXPECT_EQ(s.record.ReplacedCount, row.restored);
    EXPECT_EQ(std::filesystem::file_size(s.archive.img), dataLength);
    EXPECT_TRUE(ReadBytes(s.archive.dir) == dir) << "the directory is not the one it began with";
    if (small) {
      EXPECT_TRUE(s.Data() == data) << "the data file is not the one it began with";
    }
    EXPECT_FALSE(std::filesystem::exists(s.backupFolder));
    EXPECT_FALSE(std::filesystem::exists(s.dirBackup));
  }
}

// An entry that would grow where it is keeps its slot when its copy cannot be taken: the
// directory the run writes then leaves it as it was, while the entry moved beside it goes.
TEST(ArchiveGrowthTest, AnEntryWhoseCopyIsRefusedLeavesTheDirectoryTheRunWritesAsItWas) {
  struct Refused {
    sw::test::DiskOp op;
    platform::DiskError error;
  };
  for (const Refused refused : {Refused{sw::test::DiskOp::Stage, platform::DiskError::InvalidName},
                                Refused{sw::test::DiskOp::Commit, platform::DiskError::Exists}}) {
    SCOPED_TRACE(sw::test::DiskOpName(refused.op));
    const auto run = [](JobScene& scene) {
      scene.grow = true;
      scene.Input("long.txd", Pattern(100000, 1));
      scene.Input("b.dff", Pattern(5000, 2));
      scene.Import({"long.txd", "b.dff"});
    };
    sw::test::FaultDisk disk;
    const auto ops = sw::test::TraceRun(disk, [&] {
      JobScene probe;
      probe.disk = &disk;
      run(probe);
    });
    std::uint64_t k = 0;
    for (std::uint64_t i = 0; i < ops.size() && k == 0; ++i) {
      const std::filesystem::path path(ops[i].path);
      if (ops[i].op == refused.op && path.filename() == "long.txd" &&
          path.parent_path().filename() == "gta3_img") {
        k = i + 1;
      }
    }
    ASSERT_NE(k, 0U);
    JobScene s;
    const std::string dir = ReadBytes(s.archive.dir);
    s.disk = &disk;
    disk.Arm(k, sw::test::FaultMode::Once, refused.error);
    run(s);
    EXPECT_EQ(Failed(s.record), std::vector<std::string>{"long.txd"});
    const std::vector<archive::MatchedRecord> longNow =
        archive::FindRecords(s.archive.img, "long.txd");
    ASSERT_EQ(longNow.size(), 1U);
    EXPECT_EQ(longNow[0].slotBytes, 40 * kSector);
    EXPECT_TRUE(s.Slot(6, 40) == s.OriginalSlot(6, 40));
    // b.dff keeps the sectors it was given past those planned for long.txd, which stay unused.
    EXPECT_EQ(archive::FindRecords(s.archive.img, "b.dff").at(0).byteStart, 55 * kSector);
    EXPECT_EQ(std::filesystem::file_size(s.archive.img), 58 * kSector);
    EXPECT_EQ(sw::test::GameTrips(s.archive.img), std::vector<std::string>{});

    s.disk = &platform::HostDisk();
    s.record = RunRecord{};
    s.Restore();
    EXPECT_EQ(s.record.ErrorCount, 0);
    EXPECT_TRUE(s.Data() == s.original);
    EXPECT_TRUE(ReadBytes(s.archive.dir) == dir);
  }
}

}  // namespace
}  // namespace sw::jobs::test
