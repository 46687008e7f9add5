// The contents window's rows below the window: each column's text, the filter with its count,
// the sorts and their directions, and the names an extraction of rows is given.
#include "jobs/ArchiveContents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileError.h"
#include "tests/jobs/JobScene.h"

namespace sw::jobs::test {
namespace {

using Texts = std::vector<std::string>;

// Every row's text in one column, in the view's order.
Texts Column(ArchiveContents& contents, ContentsColumn column) {
  Texts texts;
  for (std::size_t row = 0; row < contents.RowCount(); ++row) {
    const std::optional<ContentsRow> shown = contents.Row(row);
    texts.push_back(shown ? shown->Text(column) : "<none>");
  }
  return texts;
}

// The scene's archive with a record the game cannot type (no dot) at its end, and a.txd
// replaced by an import with backup.
class ArchiveContentsTest : public ::testing::Test {
 protected:
  ArchiveContentsTest() {
    const auto record = archive::TDirRecord::Of(46, 0, "readme").Encode();
    sw::test::WriteBytes(s.archive.dir, sw::test::ReadBytes(s.archive.dir) +
                                            std::string(record.begin(), record.end()));
    s.Input("a.txd", "new a");
    s.Import({"a.txd"});
  }
  JobScene s;
};

TEST_F(ArchiveContentsTest, EachRowShowsItsRecordWithItsHintAndWhatTheSetDidToIt) {
  ArchiveContents contents(s.archive.img);
  EXPECT_EQ(contents.RecordCount(), 6U);
  EXPECT_EQ(contents.RowCount(), 6U);
  EXPECT_EQ(Column(contents, ContentsColumn::Index), (Texts{"0", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(Column(contents, ContentsColumn::Name),
            (Texts{"a.txd", "b.dff", "c.txd", "big.txd", "long.txd", "readme"}));
  EXPECT_EQ(Column(contents, ContentsColumn::Start), (Texts{"1", "3", "4", "5", "6", "46"}));
  EXPECT_EQ(Column(contents, ContentsColumn::Sectors), (Texts{"2", "1", "1", "1", "40", "0"}));
  EXPECT_EQ(Column(contents, ContentsColumn::Bytes),
            (Texts{"4096", "2048", "2048", "2048", "81920", "0"}));
  EXPECT_EQ(Column(contents, ContentsColumn::Hint), (Texts{"", "", "", "", "", "Name ohne Punkt"}));
  EXPECT_EQ(Column(contents, ContentsColumn::Backup),
            (Texts{"ersetzt, Kopie im Satz", "", "", "", "", ""}));
  EXPECT_EQ(contents.Changes().copies, 1U);
  EXPECT_EQ(contents.Hints().trips, 1U);
  EXPECT_FALSE(contents.Row(6));
}

TEST_F(ArchiveContentsTest, TheFilterShowsTheRecordsWhoseNamesHoldItsTextAndKeepsTheSort) {
  ArchiveContents contents(s.archive.img);
  contents.Filter("TXD");
  EXPECT_EQ(contents.RowCount(), 4U);
  EXPECT_EQ(Column(contents, ContentsColumn::Name),
            (Texts{"a.txd", "c.txd", "big.txd", "long.txd"}));
  contents.Sort(ContentsColumn::Name, false);
  EXPECT_EQ(Column(contents, ContentsColumn::Name),
            (Texts{"a.txd", "big.txd", "c.txd", "long.txd"}));
  contents.Filter("g");
  EXPECT_EQ(Column(contents, ContentsColumn::Name), (Texts{"big.txd", "long.txd"}));
  contents.Filter("nothing of that name");
  EXPECT_EQ(contents.RowCount(), 0U);
  contents.Filter("");
  EXPECT_EQ(contents.RowCount(), 6U);
  EXPECT_EQ(Column(contents, ContentsColumn::Index), (Texts{"0", "1", "3", "2", "4", "5"}));
}

TEST_F(ArchiveContentsTest, EachColumnSortsBothWaysAndTheDirectorysOrderComesBack) {
  ArchiveContents contents(s.archive.img);
  struct Case {
    ContentsColumn column;
    bool descending;
    Texts indices;
  };
  const Case cases[] = {
      // "b.dff" before "big.txd": a full stop comes before the letters.
      {ContentsColumn::Name, false, {"0", "1", "3", "2", "4", "5"}},
      {ContentsColumn::Name, true, {"5", "4", "2", "3", "1", "0"}},
      {ContentsColumn::Start, true, {"5", "4", "3", "2", "1", "0"}},
      // Ties keep directory order: b.dff, c.txd and big.txd have one sector each.
      {ContentsColumn::Sectors, false, {"5", "1", "2", "3", "0", "4"}},
      {ContentsColumn::Bytes, false, {"5", "1", "2", "3", "0", "4"}},
      // The records with a text first.
      {ContentsColumn::Hint, false, {"5", "0", "1", "2", "3", "4"}},
      {ContentsColumn::Backup, false, {"0", "1", "2", "3", "4", "5"}},
      {ContentsColumn::Backup, true, {"5", "4", "3", "2", "1", "0"}},
      {ContentsColumn::Index, true, {"5", "4", "3", "2", "1", "0"}},
      {ContentsColumn::Index, false, {"0", "1", "2", "3", "4", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.column) << (c.descending ? " down" : ""));
    contents.Sort(c.column, c.descending);
    EXPECT_EQ(Column(contents, ContentsColumn::Index), c.indices);
    EXPECT_EQ(contents.SortColumn(), c.column);
    EXPECT_EQ(contents.SortDescending(), c.descending);
  }
  EXPECT_EQ(contents.IndexOf(0), 0U);
}

TEST_F(ArchiveContentsTest, TheNamesOfRowsAreEachGivenOnceInDirectoryOrder) {
  sw::test::WriteBytes(
      s.archive.dir,
      sw::test::DirectoryBytes(
          {{"a.txd", 1, 2, ""}, {"b.dff", 3, 1, ""}, {" a.txd  ", 4, 1, ""}, {"c.txd", 5, 1, ""}}));
  const ArchiveContents contents(s.archive.img);
  EXPECT_EQ(contents.NamesAt({3, 2, 0, 3}), (Texts{"a.txd", "c.txd"}));
  EXPECT_EQ(contents.NamesAt({}), Texts{});
}

TEST_F(ArchiveContentsTest, ARowWhoseRecordIsGoneSinceIsNoneAndAMissingDirectoryIsAnError) {
  ArchiveContents contents(s.archive.img);
  // Another program cuts the directory short after it was read.
  sw::test::WriteBytes(s.archive.dir, sw::test::DirectoryBytes({{"x.txd", 1, 2, ""}}));
  EXPECT_EQ(contents.RowCount(), 6U);
  EXPECT_EQ(contents.Row(0)->name, "x.txd");
  EXPECT_FALSE(contents.Row(5));
  fs::remove(s.archive.dir);
  EXPECT_THROW(ArchiveContents{s.archive.img}, platform::FileError);
}

}  // namespace
}  // namespace sw::jobs::test
