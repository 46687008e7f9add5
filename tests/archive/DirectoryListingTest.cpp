// The directory as a report lists it: every record in order, and each mark it earns.
#include "archive/DirectoryListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "archive/DirRecord.h"
#include "platform/FileError.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::archive {
namespace {

using test::FixtureEntry;

// The marks of a record, as letters: n name twice, o overlaps, p past the end, c case twin.
std::string MarkLetters(const ListedRecord& r) {
  // The letters come in the fixed order n, o, p, c, so a record with several marks has just one
  // spelling, such as "no" or "op". A record without marks gives an empty string.
  std::string l;
  l += r.nameTwice ? "n" : "";
  l += r.overlaps ? "o" : "";
  l += r.pastEnd ? "p" : "";
  l += r.caseTwin ? "c" : "";
  return l;
}

// Takes the path of the data file, not of the directory. The records are copied out of the
// callback so that tests can look at them after the listing has ended.
std::vector<ListedRecord> ListedFile(const std::string& img) {
  std::vector<ListedRecord> records;
  ListDirectory(img, [&](const ListedRecord& r) { records.push_back(r); });
  return records;
}

// The marks of entries listed from memory, with the bounds given: a pass over entries is a
// loop over them, as a read of the directory file would hand them on.
std::vector<std::string> ListedMarks(const std::vector<FixtureEntry>& entries,
                                     std::uint64_t dataBytes, const ListingBounds& bounds,
                                     int* passes = nullptr) {
  // The listing may call this as often as it needs, and each call must hand on the same records
  // from the first one again. Going through TDirRecord::Of gives the names the 24-byte limit they
  // would have in a file.
  const RecordPass pass = [&](const std::function<void(const RecordView&)>& look) {
    if (passes != nullptr) {
      ++*passes;
    }
    for (const FixtureEntry& e : entries) {
      const TDirRecord record = TDirRecord::Of(e.start, e.length, e.name);
      look(RecordView{record.ByteStart(), record.SlotBytes(), record.NameAsRead()});
    }
  };
  std::vector<std::string> marks;
  ListRecords(
      pass, entries.size(), dataBytes,
      [&](const ListedRecord& r) {
        // The index must equal the number of records already seen, which catches a record that is
        // skipped, repeated or out of order when the work is split over passes.
        EXPECT_EQ(r.index, marks.size());
        marks.push_back(MarkLetters(r));
      },
      bounds);
  return marks;
}

// Bounds that make the marks take many passes over a small directory, and the usual ones.
const std::vector<ListingBounds> kBounds = {{}, {1, 1}, {2, 3}, {3, 2}, {5, 1}};

TEST(DirectoryListingTest, ListsEveryRecordInOrderWithItsNameAsRead) {
  test::TempFolder folder;
  const auto a = test::WriteArchive(folder.Path(), "gta3",
                                    {{"a.txd", 1, 2, ""}, {" b.dff  ", 3, 1, ""}, {"", 4, 0, ""}});
  const std::vector<ListedRecord> records = ListedFile(a.img);
  ASSERT_EQ(records.size(), 3U);
  EXPECT_EQ(records[1].index, 1U);
  EXPECT_EQ(records[1].nameAsRead, " b.dff  ");
  EXPECT_EQ(records[1].start, 3U);
  EXPECT_EQ(records[1].length, 1U);
  EXPECT_EQ(records[2].index, 2U);
  EXPECT_EQ(records[0].SlotBytes(), 4096U);
  EXPECT_EQ(records[1].ByteStart(), 3U * 2048);
  // The first slot covers sectors 1 and 2 and the second begins at 3, so they only touch. The
  // third is empty and has no sector to share.
  for (const ListedRecord& r : records) {
    EXPECT_EQ(MarkLetters(r), "") << r.nameAsRead;
  }
}

TEST(DirectoryListingTest, MarksOfTheFileAgainstEachOtherAndTheDataFilesLength) {
  test::TempFolder folder;
  // The data file is seven sectors long. Both "dup" slots begin at sector 4 and end by 6, so they
  // overlap but stay inside, while "far" would end at sector 91.
  const auto a = test::WriteArchive(folder.Path(), "gta3",
                                    {{"a.txd", 1, 2, ""},
                                     {"A.TXD", 3, 1, ""},
                                     {"dup", 4, 1, ""},
                                     {"dup", 4, 2, ""},
                                     {"far", 90, 1, ""}},
                                    std::uint64_t{7} * 2048);
  std::vector<std::string> marks;
  for (const ListedRecord& r : ListedFile(a.img)) {
    marks.push_back(MarkLetters(r));
  }
  EXPECT_EQ(marks, (std::vector<std::string>{"c", "c", "no", "no", "p"}));
}

// Entries give start and length in sectors, but dataBytes is in bytes. The marks stand in the
// order of the entries, one string for each, empty where a record earns none.
struct MarkCase {
  const char* what;
  std::vector<FixtureEntry> entries;
  std::uint64_t dataBytes;
  std::vector<std::string> marks;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of MarkCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const MarkCase& c, std::ostream* out) {
  *out << c.what;
}

class DirectoryMarksTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(DirectoryMarksTest, MarksWhatLooksWrong) {
  // How many names or slots fit in one pass may change the work but not the result, so each case
  // must give the same marks under all the bounds.
  for (const ListingBounds& bounds : kBounds) {
    SCOPED_TRACE("per pass: " + std::to_string(bounds.namesPerPass) + " names, " +
                 std::to_string(bounds.slotsPerPass) + " slots");
    EXPECT_EQ(ListedMarks(GetParam().entries, GetParam().dataBytes, bounds), GetParam().marks)
        << GetParam().what;
  }
}

// Slots are half-open ranges of sectors. In the third case "big" is [1,5) and "touch" is [5,6),
// which do not meet; "touch" earns its mark from "far", [3,6). In the fifth, the data file has
// 4097 bytes: "in" ends at 4096 and fits, "cut" ends at 6144 and does not. In the last, "low" ends
// at 0x100000010, which must not wrap to 0x10, or its overlap with "top" would be lost.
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
                 {"o", "op", "p", ""}},
        MarkCase{"names that trim to nothing are one name",
                 {{"", 0, 0, ""}, {"  ", 1, 1, ""}, {"x", 2, 1, ""}},
                 std::uint64_t{8} * 2048,
                 {"n", "n", ""}},
        MarkCase{"many slots of one start, a long one reaching over the next",
                 {{"a", 4, 1, ""},
                  {"b", 4, 1, ""},
                  {"c", 4, 1, ""},
                  {"d", 4, 1, ""},
                  {"e", 4, 9, ""},
                  {"f", 12, 2, ""},
                  {"g", 14, 1, ""}},
                 std::uint64_t{20} * 2048,
                 {"o", "o", "o", "o", "o", "o", ""}},
        MarkCase{"a slot of the last sectors a record can address",
                 {{"top", 0xFFFFFFFFU, 0xFFFFFFFFU, ""}, {"low", 0xFFFFFFF0U, 0x20U, ""}},
                 std::uint64_t{1} << 50U,
                 {"o", "o"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// What each mark means, record against record: the listing must agree with it on any directory.
std::vector<std::string> MarksByDefinition(const std::vector<FixtureEntry>& entries,
                                           std::uint64_t dataBytes) {
  // Compares each record with every other one, which is slow but needs no sorting, passes or
  // bounds. That keeps it independent of the way the listing works.
  std::vector<std::string> marks;
  // The name takes the same road as in a listing: cut to the 24-byte field, ended at its first
  // NUL, then trimmed. The copy into a string outlives the temporary record.
  const auto matched = [&](std::size_t i) {
    return std::string(NameAsMatched(TDirRecord::Of(0, 0, entries[i].name).NameAsRead()));
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const FixtureEntry& a = entries[i];
    // Summed in 64 bits, since start and length can each fill 32.
    const std::uint64_t aEnd = std::uint64_t{a.start} + a.length;
    bool twice = false;
    bool overlaps = false;
    bool caseTwin = false;
    for (std::size_t j = 0; j < entries.size(); ++j) {
      // A record compared with itself would count as its own double and its own overlap.
      if (j == i) {
        continue;
      }
      const FixtureEntry& b = entries[j];
      twice = twice || matched(j) == matched(i);
      // Twins must differ in spelling: "A.TXD" and "a.txd" are twins, but two records "a.txd" are
      // only doubles. A record can be both when a third one is there.
      caseTwin =
          caseTwin || (matched(j) != matched(i) && FoldCase(matched(j)) == FoldCase(matched(i)));
      // Both comparisons are strict, so [1,3) and [3,4) do not overlap. The length tests are
      // needed because an empty slot at sector 2 would otherwise count as lying inside [1,4).
      overlaps = overlaps || (a.length != 0 && b.length != 0 && b.start < aEnd &&
                              a.start < std::uint64_t{b.start} + b.length);
    }
    ListedRecord r;
    r.nameTwice = twice;
    r.overlaps = overlaps;
    r.pastEnd = a.length != 0 && aEnd * SectorSize > dataBytes;
    r.caseTwin = caseTwin;
    marks.push_back(MarkLetters(r));
  }
  return marks;
}

// Directories made to crowd the marks: few names in several spellings, blanks around some, and
// slots crowded into few sectors, many of one start, some empty, some past the data file.
std::vector<FixtureEntry> CrowdedDirectory(std::mt19937& draw, std::size_t count) {
  const std::vector<std::string> names = {"a.txd", "A.txd", "a.TXD", "b.dff", " b.dff", "b.dff ",
                                          "B.DFF", "c", "", "\x01c", "car.txd", "CAR.txd", "lamp",
                                          "d\xc4.txd", "d\xe4.txd",
                                          // next to the letters, not letters themselves
                                          "@a", "`a", "[z", "{z", "Z]", "z]"};
  std::vector<FixtureEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    // About a quarter of the slots begin at sector 7 and the others anywhere from 0 to 39. About a
    // fifth are empty and the rest take 1 to 6 sectors, so no slot ends beyond sector 45.
    const std::uint32_t start = draw() % 4 == 0 ? 7 : static_cast<std::uint32_t>(draw() % 40);
    const std::uint32_t length = draw() % 5 == 0 ? 0 : static_cast<std::uint32_t>(draw() % 6 + 1);
    std::string name = names[draw() % names.size()];
    if (draw() % 3 == 0) {
      name += std::to_string(draw() % 20);  // names that stand once, mostly
    }
    entries.push_back({name, start, length, ""});
  }
  return entries;
}

TEST(DirectoryListingTest, MarksAgreeWithTheirMeaningHoweverManyPassesTheyTake) {
  // The fixed seed gives the same directories on every run, so a failing round can be repeated.
  // The generator runs on through the rounds; adding or removing a draw changes all the
  // directories after it.
  std::mt19937 draw(20240601);
  for (int round = 0; round < 40; ++round) {
    const std::vector<FixtureEntry> entries = CrowdedDirectory(draw, 1 + draw() % 90);
    // Between 0 and 49 sectors: with 0 every slot that is not empty reaches past the end, and from
    // 45 on none does.
    const std::uint64_t dataBytes = std::uint64_t{draw() % 50} * SectorSize;
    const std::vector<std::string> expected = MarksByDefinition(entries, dataBytes);
    for (const ListingBounds& bounds : kBounds) {
      EXPECT_EQ(ListedMarks(entries, dataBytes, bounds), expected)
          << "round " << round << ", per pass " << bounds.namesPerPass << " names, "
          << bounds.slotsPerPass << " slots";
    }
  }
}

TEST(DirectoryListingTest, ALargeDirectoryTakesSeveralPassesAndASmallOneTwo) {
  std::mt19937 draw(7);
  const std::vector<FixtureEntry> entries = CrowdedDirectory(draw, 60);
  int passes = 0;
  ListedMarks(entries, 0, {}, &passes);
  EXPECT_EQ(passes, 2);  // the marks, then the records
  passes = 0;
  // Sixty records do not fit bounds of 10 names and 10 slots. Only "more than two" is asked, so
  // the way the work is divided may change. The counter adds up over calls and had to be reset
  // first.
  ListedMarks(entries, 0, {10, 10}, &passes);
  EXPECT_GT(passes, 2);
}

TEST(DirectoryListingTest, DirectoryOfABrokenLengthIsAnErrorNamingIt) {
  test::TempFolder folder;
  const auto a = test::WriteArchive(folder.Path(), "gta3", {{"a.txd", 1, 1, ""}});
  // Makes the directory 35 bytes long, one whole record and three bytes over.
  test::WriteBytes(a.dir, test::DirectoryBytes({{"a.txd", 1, 1, ""}}) + "xyz");
  bool handedOn = false;
  try {
    ListDirectory(a.img, [&](const ListedRecord&) { handedOn = true; });
    FAIL() << "expected a read error";
  } catch (const platform::FileError& e) {
    // The caller passed the data file's path, but the error must name the directory, the file that
    // is at fault.
    EXPECT_EQ(e.Path(), a.dir);
  }
  // The first record is complete, yet it must not be handed on: the length has to be refused
  // before the listing starts.
  EXPECT_FALSE(handedOn);
}

}  // namespace
}  // namespace sw::archive
