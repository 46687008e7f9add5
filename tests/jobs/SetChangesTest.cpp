// What a backup set did to each record of its archive, and the line on the set: after real
// imports (replaced, moved, grown in place), on a set made by hand that added a record, on a set
// of an earlier version and on one whose record cannot be read.
#include "jobs/SetChanges.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/DirRecord.h"
#include "jobs/GrowthRules.h"
#include "jobs/SetRecord.h"
#include "tests/jobs/JobScene.h"

namespace sw::jobs::test {
namespace {

using sw::test::FixtureEntry;
using sw::test::ReadBytes;
using sw::test::WriteBytes;

// A record's change as a row to compare: its place, its kind, the column's text.
struct Row {
  std::uint64_t index;
  ChangeKind kind;
  std::string text;
  friend bool operator==(const Row&, const Row&) = default;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.index << " " << static_cast<int>(row.kind) << " \"" << row.text << "\"";
}

std::vector<Row> RowsOf(const SetChanges& changes) {
  std::vector<Row> rows;
  for (const RecordChange& change : changes.records) {
    rows.push_back({change.index, change.kind, ChangeText(change)});
  }
  return rows;
}

// 30.12.2026, 12:00 UTC, as the clock of this system's time zone shows it.
constexpr std::int64_t kBegun = 1798632000;
std::string BegunAsShown() {
  const auto moment = static_cast<std::time_t>(kBegun);
  char text[32] = {};
  std::strftime(text, sizeof text, "%d.%m.%Y, %H:%M", std::localtime(&moment));
  return text;
}

void SetBegun(const std::string& dirBackup) {
  std::filesystem::last_write_time(
      dirBackup,
      std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(kBegun))));
}

TEST(SetChangesTest, AnArchiveWithoutASetHasNoChangesAndItsLineSaysSo) {
  JobScene s;
  const SetChanges changes = ReadSetChanges(s.archive.img);
  EXPECT_EQ(changes.kind, SetChanges::Kind::None);
  EXPECT_TRUE(changes.records.empty());
  EXPECT_EQ(SetLine(changes), "Kein Backup-Satz neben diesem Archiv");
}

TEST(SetChangesTest, ImportsThatReplaceMoveAndGrowAreToldRecordByRecord) {
  // a.txd fits its slot; big.txd is too large for its one sector and moves to the end; long.txd,
  // the data file's last entry, grows where it is; c.txd was selected in an earlier import.
  JobScene s;
  s.grow = true;
  s.Input("c.txd", "new c");
  s.Import({"c.txd"});
  s.Input("a.txd", "new a");
  s.Input("big.txd", std::string(3000, 'g'));
  s.Input("long.txd", std::string(std::size_t{41} * 2048, 'l'));
  s.Import({"a.txd", "big.txd", "long.txd"});
  ASSERT_EQ(s.record.ErrorCount, 0);
  SetBegun(s.dirBackup);

  const SetChanges changes = ReadSetChanges(s.archive.img);
  EXPECT_EQ(changes.kind, SetChanges::Kind::Recorded);
  // The directory now: a.txd, b.dff, c.txd, the guard at big.txd's old slot, big.txd, the guard
  // of no length after it, long.txd.
  EXPECT_EQ(RowsOf(changes),
            (std::vector<Row>{
                {0, ChangeKind::Replaced, "ersetzt, Kopie im Satz"},
                {2, ChangeKind::Replaced, "ersetzt, Kopie im Satz"},
                {3, ChangeKind::Guard, "Schutzeintrag des Satzes"},
                {4, ChangeKind::Moved, "ans Ende verschoben (von Sektor 5), Kopie im Satz"},
                {5, ChangeKind::Guard, "Schutzeintrag des Satzes"},
                {6, ChangeKind::Grown, "am Ort vergrößert, Kopie im Satz"},
            }));
  EXPECT_EQ(changes.copies, 4U) << "a.txd, c.txd and the old slots of big.txd and long.txd";
  EXPECT_EQ(SetLine(changes), "Backup-Satz seit " + BegunAsShown() +
                                  ": 4 Kopien, 1 Eintrag ans Archivende verschoben, 0 neue "
                                  "Einträge; \"Backup ...\" stellt das Archiv wieder her");
  EXPECT_EQ(changes.Find(4)->from, 5U);
  EXPECT_EQ(changes.Find(1), nullptr) << "b.dff was left as it was";

  // After the restore the archive is as it was, and there is no set to tell of.
  s.Restore();
  EXPECT_EQ(ReadSetChanges(s.archive.img).kind, SetChanges::Kind::None);
}

TEST(SetChangesTest, AnEntryReplacedFirstAndMovedLaterIsMovedWithItsCopy) {
  JobScene s;
  s.grow = true;
  s.Input("b.dff", "new b");
  s.Import({"b.dff"});
  s.Input("b.dff", std::string(5000, 'b'));
  s.Import({"b.dff"});
  ASSERT_EQ(s.record.ErrorCount, 0);
  const SetChanges changes = ReadSetChanges(s.archive.img);
  // a.txd, the guard at b.dff's old slot, b.dff, the guard after it, c.txd, ...
  const RecordChange* moved = changes.Find(2);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(ChangeText(*moved), "ans Ende verschoben (von Sektor 3), Kopie im Satz");
}

// A set as an import that adds entries leaves it, made by hand: its record began with the
// scene's directory and data file and wrote a directory of its own; the directory now holds
// the records it began with (c.txd moved to the end), a guard at c.txd's old slot and one after
// it, and new records after them.
TEST(SetChangesTest, ARecordTheStartingDirectoryDoesNotHoldPastTheDataFilesEndIsAdded) {
  JobScene s;
  const std::uint64_t dataBytes = s.original.size();
  const auto end = static_cast<std::uint32_t>(dataBytes / 2048);
  fs::create_directory(s.backupFolder);
  WriteBytes(s.dirBackup, ReadBytes(s.archive.dir));
  SetRecord record;
  record.dirLength = ReadBytes(s.dirBackup).size();
  record.imgLength = dataBytes;
  record.written.push_back(
      {record.dirLength + std::uint64_t{4} * 32, {}, dataBytes + std::uint64_t{4} * 2048});
  WriteBytes(s.RecordFile(), FormatSetRecord(record));
  WriteBytes(s.archive.dir, sw::test::DirectoryBytes({
                                {"a.txd", 1, 2, ""},
                                {"b.dff", 3, 1, ""},
                                {GuardName(1), 4, 1, ""},
                                {"c.txd", end, 1, ""},
                                {GuardName(2), end + 1, 0, ""},
                                {"big.txd", 5, 1, ""},
                                {"long.txd", 6, 40, ""},
                                {"new.txd", end + 1, 2, ""},
                                // Not the set's: it lies within the data file the set began with.
                                {"other.txd", 2, 1, ""},
                                {"wheel.dff", end + 3, 1, ""},
                            }));
  const SetChanges changes = ReadSetChanges(s.archive.img);
  EXPECT_EQ(RowsOf(changes), (std::vector<Row>{
                                 {2, ChangeKind::Guard, "Schutzeintrag des Satzes"},
                                 {3, ChangeKind::Moved, "ans Ende verschoben (von Sektor 4)"},
                                 {4, ChangeKind::Guard, "Schutzeintrag des Satzes"},
                                 {7, ChangeKind::Added, "neu angehängt"},
                                 {9, ChangeKind::Added, "neu angehängt"},
                             }));
  EXPECT_EQ(changes.copies, 0U);
  EXPECT_NE(SetLine(changes).find(": 0 Kopien, 1 Eintrag ans Archivende verschoben, 2 neue "
                                  "Einträge; "),
            std::string::npos)
      << SetLine(changes);
}

TEST(SetChangesTest, AnImportThatAddsEntriesLeavesThemToldAsAddedAndTheRestoreTakesThemAway) {
  // The scene's data file ends with long.txd, so that the new entries follow it there.
  JobScene s;
  s.Input("new.txd", std::string(3000, 'n'));
  s.Input("wheel.dff", "a wheel");
  ImportInputs inputs{s.archive.img, true, s.in, {"new.txd", "wheel.dff"}};
  inputs.add = true;
  RunImport(inputs, s.record, s.progress);
  ASSERT_EQ(s.record.ReplacedCount, 2);
  const SetChanges changes = ReadSetChanges(s.archive.img);
  EXPECT_EQ(RowsOf(changes), (std::vector<Row>{{5, ChangeKind::Added, "neu angehängt"},
                                               {6, ChangeKind::Added, "neu angehängt"}}));
  EXPECT_NE(SetLine(changes).find(": 0 Kopien, 0 Einträge ans Archivende verschoben, 2 neue "
                                  "Einträge; "),
            std::string::npos)
      << SetLine(changes);
  s.Restore();
  EXPECT_EQ(ReadSetChanges(s.archive.img).kind, SetChanges::Kind::None);
  EXPECT_EQ(s.Data(), s.original);
}

TEST(SetChangesTest, ASetOfAnEarlierVersionTellsItsCopiesByNameAndLength) {
  JobScene s;
  s.Input("a.txd", "new a");
  s.Input("b.dff", "new b");
  s.Import({"a.txd", "b.dff"});
  s.DropRecord();
  // A file of another length is no copy by the rules such a set was made with.
  WriteBytes(s.backupFolder + sw::test::Sep() + "b.dff", "not the slot's length");
  const SetChanges changes = ReadSetChanges(s.archive.img);
  EXPECT_EQ(changes.kind, SetChanges::Kind::Earlier);
  EXPECT_EQ(RowsOf(changes),
            (std::vector<Row>{{0, ChangeKind::Replaced, "ersetzt, Kopie im Satz"}}));
  EXPECT_EQ(SetLine(changes).rfind("Backup-Satz (einer früheren Version) seit ", 0), 0U)
      << SetLine(changes);
}

TEST(SetChangesTest, ASetWhoseRecordCannotBeReadSaysWhyAndMarksNothing) {
  JobScene s;
  s.Input("a.txd", "new a");
  s.Import({"a.txd"});
  WriteBytes(s.RecordFile(), "edited by hand");
  const SetChanges changes = ReadSetChanges(s.archive.img);
  EXPECT_EQ(changes.kind, SetChanges::Kind::Unreadable);
  EXPECT_TRUE(changes.records.empty());
  EXPECT_EQ(
      SetLine(changes).rfind("Der Backup-Satz neben diesem Archiv ist nicht lesbar: Datei \"" +
                                 s.RecordFile() + "\" ist beschädigt",
                             0),
      0U)
      << SetLine(changes);
}

}  // namespace
}  // namespace sw::jobs::test
