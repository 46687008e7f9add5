// The records a view shows by a part of their names, and sorted by name, start and length.
#include "archive/RecordOrder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::archive {
namespace {

class RecordOrderTest : public ::testing::Test {
 protected:
  // Places 0 to 8; the names of 0, 1 and 2 agree in their first 16 bytes, 1 and 2 but for case.
  test::TempFolder folder;
  test::FixtureArchive archive = test::WriteArchive(folder.Path(), "gta3",
                                                    {{"abcdefgh12345678zzzz.txd", 9, 1, ""},
                                                     {"abcdefgh12345678aaaa.txd", 3, 4, ""},
                                                     {"ABCDEFGH12345678AAAA.TXD", 3, 2, ""},
                                                     {"b.txd", 1, 1, ""},
                                                     {"Car.dff", 12, 0, ""},
                                                     {"car.txd", 7, 2, ""},
                                                     {"ca", 2, 1, ""},
                                                     {"\xe4pfel.txd", 0, 1, ""},
                                                     {"", 5, 1, ""}},
                                                    0);
  std::unique_ptr<platform::DiskFile> directory =
      platform::HostDisk().Open(archive.dir, platform::OpenMode::ReadExisting);

  Places Sorted(Places places, RecordField field) {
    SortRecords(*directory, places, field);
    return places;
  }
};

TEST_F(RecordOrderTest, APartOfANameFindsItsRecordsInDirectoryOrderWithoutRegardToCase) {
  EXPECT_EQ(RecordsContaining(*directory, "CAR"), (Places{4, 5}));
  EXPECT_EQ(RecordsContaining(*directory, "678a"), (Places{1, 2}));
  EXPECT_EQ(RecordsContaining(*directory, ".TXD"), (Places{0, 1, 2, 3, 5, 7}));
  EXPECT_EQ(RecordsContaining(*directory, "\xe4pf"), (Places{7}));
  EXPECT_EQ(RecordsContaining(*directory, "none"), Places{});
  EXPECT_EQ(RecordsContaining(*directory, std::string(25, 'a')), Places{});
  EXPECT_EQ(RecordsContaining(*directory, "").size(), 9U);
}

TEST_F(RecordOrderTest, NamesSortWithoutRegardToCaseTiesInDirectoryOrder) {
  // The empty name first; a name before the longer ones it begins; names that agree in their
  // first 16 bytes told apart by their third eight; a byte past ASCII after the letters.
  EXPECT_EQ(Sorted({0, 1, 2, 3, 4, 5, 6, 7, 8}, RecordField::Name),
            (Places{8, 1, 2, 0, 3, 6, 4, 5, 7}));
  // Places given in any order, a share of the directory.
  EXPECT_EQ(Sorted({5, 2, 0, 1}, RecordField::Name), (Places{1, 2, 0, 5}));
}

TEST_F(RecordOrderTest, StartsAndLengthsSortAsNumbersTiesInDirectoryOrder) {
  EXPECT_EQ(Sorted({8, 7, 6, 5, 4, 3, 2, 1, 0}, RecordField::Start),
            (Places{7, 3, 6, 1, 2, 8, 5, 0, 4}));
  EXPECT_EQ(Sorted({0, 1, 2, 3, 4, 5, 6, 7, 8}, RecordField::Length),
            (Places{4, 0, 3, 6, 7, 8, 2, 5, 1}));
  EXPECT_EQ(Sorted({}, RecordField::Length), Places{});
}

}  // namespace
}  // namespace sw::archive
