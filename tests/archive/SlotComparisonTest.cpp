// Slots compared for the same bytes, across copy blocks and past the data file's end.
#include "archive/SlotComparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::archive {
namespace {

constexpr std::uint64_t Sector = 2048;

// A data file of 80 sectors: sectors 0-29 and 30-59 hold the same 30-sector pattern (more
// than one copy block), 60-79 another.
struct Slots {
  test::TempFolder folder;
  std::string img = folder / "gta3.img";
  Slots() {
    const std::string same = test::Pattern(30 * Sector, 1);
    test::WriteBytes(img, same + same + test::Pattern(20 * Sector, 2));
  }
};

TEST(SlotComparisonTest, TellsEqualFromDifferingSlots) {
  Slots s;
  struct Case {
    const char* what;
    std::vector<SlotRange> slots;
    bool same;
  };
  const std::vector<Case> cases = {
      {"one slot", {{0, 30 * Sector}}, true},
      {"two slots of the same bytes", {{0, 30 * Sector}, {30 * Sector, 30 * Sector}}, true},
      {"one slot twice", {{60 * Sector, Sector}, {60 * Sector, Sector}}, true},
      {"the same bytes, then a third slot that differs",
       {{0, 30 * Sector}, {30 * Sector, 30 * Sector}, {31 * Sector, 30 * Sector}},
       false},
      {"equal in the first copy block, different in the second",
       {{0, 31 * Sector}, {30 * Sector, 31 * Sector}},
       false},
      {"different lengths", {{0, Sector}, {30 * Sector, 2 * Sector}}, false},
      {"different bytes", {{0, Sector}, {60 * Sector, Sector}}, false},
      {"one cut short by the end of the data file",
       {{0, 30 * Sector}, {70 * Sector, 30 * Sector}},
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlotsHoldSameBytes(s.img, c.slots, platform::HostDisk()), c.same) << c.what;
  }
}

}  // namespace
}  // namespace sw::archive
