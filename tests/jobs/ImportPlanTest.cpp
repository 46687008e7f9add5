// The plan's one pass over the directory finds the records of each selected name, as names are
// matched (blanks and control characters trimmed at both ends, bytes compared as they are),
// and the entries equal to one but for case, however a name's first bytes look.

#include "jobs/ImportPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileStream.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::jobs {
namespace {

struct PlanCase {
  const char* what;
  std::string record;    // the name field of the one other record beside the selected name's
  std::string selected;  // the name selected for import
  int records;           // how many records the plan finds for it
  bool caseTwin;         // whether it is refused for an entry equal but for case
};

TEST(ImportPlanTest, FindsTheRecordsOfANameAndItsTwinsInCaseHoweverTheirNamesBegin) {
  const std::string full24 = "abcdefghijklmnopqrstu.tx";  // fills the field, no NUL
  const std::vector<PlanCase> cases = {
      {"the name itself", "a.txd", "a.txd", 1, false},
      {"trailing blanks", "a.txd  ", "a.txd", 1, false},
      {"a leading blank", " a.txd", "a.txd", 1, false},
      {"a leading control character",
       "\x01"
       "a.txd",
       "a.txd", 1, false},
      {"one letter and a trailing blank", "a ", "a", 1, false},
      {"one letter, in other case", "A", "a", 0, true},
      {"an inner blank", "a b.txd", "a b.txd", 1, false},
      {"the same first two bytes, another name", "a.dff", "a.txd", 0, false},
      {"a longer name of the same start", "a.txdx", "a.txd", 0, false},
      {"other case", "A.TXD", "a.txd", 0, true},
      {"other case behind a leading blank", " A.Txd", "a.txd", 0, true},
      {"a name filling the whole field", full24, full24, 1, false},
      {"that name in other case", "ABCDEFGHIJKLMNOPQRSTU.TX", full24, 0, true},
      {"letters that fold to none", "\xc4.txd", "\xe4.txd", 0, false},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.what);
    const sw::test::TempFolder folder;
    const auto archive = sw::test::WriteArchive(folder.Path(), "gta3",
                                                {{"other.dff", 1, 1, "O"}, {c.record, 2, 1, "R"}});
    sw::test::WriteBytes(folder.Path() / "sel", "x");
    ImportInputs inputs{archive.img, true, folder.Path().string(), {c.selected}};
    platform::FileStream directory(platform::HostDisk(), archive.dir,
                                   platform::OpenMode::ReadExisting);
    const ImportPlan plan = PlanImport(inputs, directory.File());
    const NamePlan& named = *plan.Find(c.selected);
    EXPECT_EQ(static_cast<int>(named.records.size()), c.records);
    // A name without a record of its own fails for that, not for the twin.
    EXPECT_EQ(named.refusal == Refusal::CaseTwin, c.caseTwin && c.records > 0);
    EXPECT_EQ(!named.other.empty(), c.caseTwin);
  }
}

}  // namespace
}  // namespace sw::jobs
