// The directory as a report lists it: every record in order, and each mark it earns.
#include "archive/DirectoryListing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/FileError.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::archive {
namespace {

using test::FixtureEntry;

// The marks of each record, as letters: n name twice, o overlaps, p past the end, c case twin.
std::vector<std::string> MarkLetters(const std::vector<ListedRecord>& records) {
  std::vector<std::string> letters;
  for (const ListedRecord& r : records) {
    std::string l;
    l += r.nameTwice ? "n" : "";
    l += r.overlaps ? "o" : "";
    l += r.pastEnd ? "p" : "";
    l += r.caseTwin ? "c" : "";
    letters.push_back(l);
  }
  return letters;
}

TEST(DirectoryListingTest, ListsEveryRecordInOrderWithItsNameAsRead) {
  test::TempFolder folder;
  const auto a = test::WriteArchive(folder.Path(), "gta3",
                                    {{"a.txd", 1, 2, ""}, {" b.dff  ", 3, 1, ""}, {"", 4, 0, ""}});
  const std::vector<ListedRecord> records = ListDirectory(a.img);
  ASSERT_EQ(records.size(), 3U);
  EXPECT_EQ(records[1].index, 1U);
  EXPECT_EQ(records[1].nameAsRead, " b.dff  ");
  EXPECT_EQ(records[1].start, 3U);
  EXPECT_EQ(records[1].length, 1U);
  EXPECT_EQ(records[0].SlotBytes(), 4096U);
  EXPECT_EQ(records[1].ByteStart(), 3U * 2048);
  EXPECT_EQ(MarkLetters(records), (std::vector<std::string>{"", "", ""}));
}

struct MarkCase {
  const char* what;
  std::vector<FixtureEntry> entries;
  std::uint64_t dataBytes;
  std::vector<std::string> marks;
};

void PrintTo(const MarkCase& c, std::ostream* out) {
  *out << c.what;
}

class DirectoryMarksTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(DirectoryMarksTest, MarksWhatLooksWrong) {
  std::vector<ListedRecord> records;
  for (const FixtureEntry& e : GetParam().entries) {
    records.push_back({records.size(), e.start, e.length, e.name});
  }
  MarkRecords(records, GetParam().dataBytes);
  EXPECT_EQ(MarkLetters(records), GetParam().marks) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoryMarksTest,
    ::testing::Values(
        MarkCase{"names twice, also when they only trim alike",
                 {{"a.txd", 1, 1, ""}, {"b.txd", 2, 1, ""}, {" a.txd ", 3, 1, ""}},
                 std::uint64_t{8} * 2048,
                 {"n", "", "n"}},
        MarkCase{"names equal but for case",
                 {{"A.TXD", 1, 1, ""}, {"a.txd", 2, 1, ""}, {"a.txd", 3, 1, ""}},
                 std::uint64_t{8} * 2048,
                 {"c", "nc", "nc"}},
        MarkCase{"a slot inside another, one behind them, one only touching",
                 {{"big", 1, 4, ""}, {"inner", 2, 1, ""}, {"touch", 5, 1, ""}, {"far", 3, 3, ""}},
                 std::uint64_t{8} * 2048,
                 {"o", "o", "o", "o"}},
        MarkCase{"touching slots and an empty slot inside one do not overlap",
                 {{"a", 1, 2, ""}, {"b", 3, 1, ""}, {"empty", 1, 0, ""}},
                 std::uint64_t{8} * 2048,
                 {"", "", ""}},
        MarkCase{"slots reaching past the end of the data file",
                 {{"in", 0, 2, ""}, {"cut", 1, 2, ""}, {"out", 9, 1, ""}, {"empty", 9, 0, ""}},
                 std::uint64_t{2} * 2048 + 1,
                 {"o", "op", "p", ""}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(DirectoryListingTest, DirectoryOfABrokenLengthIsAnErrorNamingIt) {
  test::TempFolder folder;
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"a.txd", 1, 1, ""}});
  test::WriteBytes(a.dir, test::DirectoryBytes({{"a.txd", 1, 1, ""}}) + "xyz");
  try {
    ListDirectory(a.img);
    FAIL() << "expected a read error";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Path(), a.dir);
  }
}

}  // namespace
}  // namespace sw::archive
