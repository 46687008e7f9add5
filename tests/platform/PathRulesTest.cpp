// The Windows and the POSIX path rules, each on every host.
#include "platform/PathRules.h"

#include <gtest/gtest.h>

#include <string>

namespace sw::platform {
namespace {

// A path and the two parts expected of it. Joined again, the parts need not give the path: the
// separator between them may be dropped.
struct SplitCase {
  std::string path;
  std::string folder;
  std::string name;
};

// Each check prints the path, since a failure inside this helper would otherwise not show which
// case it belongs to.
void ExpectSplits(const PathRules& rules, std::initializer_list<SplitCase> cases) {
  for (const SplitCase& c : cases) {
    EXPECT_EQ(rules.FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(rules.FileNamePart(c.path), c.name) << c.path;
  }
}

// One separator before the name is dropped, as in "D:\game\models". It stays where the folder
// would change its meaning: "D:\" is the root, "D:" the current folder of that drive. A colon
// stays too, and so does a doubled separator, whole: "D:\game\\".
TEST(PathRulesTest, WindowsSplitsAtTheLastBackslashSlashOrColonAndKeepsRootsWhole) {
  ExpectSplits(PathRules::Windows(),
               {
                   {R"(D:\game\models\gta3.img)", R"(D:\game\models)", "gta3.img"},
                   {R"(D:\gta3.img)", R"(D:\)", "gta3.img"},
                   {"D:gta3.img", "D:", "gta3.img"},
                   {"gta3.img", "", "gta3.img"},
                   {R"(\gta3.img)", R"(\)", "gta3.img"},
                   {R"(D:\game\\gta3.img)", R"(D:\game\\)", "gta3.img"},
                   {R"(\\server\share\gta3.img)", R"(\\server\share)", "gta3.img"},
                   {R"(D:\game\)", R"(D:\game)", ""},
                   {R"(D:\game:gta3.img)", R"(D:\game:)", "gta3.img"},
                   // The system takes "/" for "\", also mixed with it.
                   {"mods/car.txd", "mods", "car.txd"},
                   {"C:/game/gta3.img", "C:/game", "gta3.img"},
                   {"C:/gta3.img", "C:/", "gta3.img"},
                   {"/gta3.img", "/", "gta3.img"},
                   {R"(D:\game/models\gta3.img)", R"(D:\game/models)", "gta3.img"},
                   {R"(D:\game\/gta3.img)", R"(D:\game\/)", "gta3.img"},
                   {"", "", ""},
               });
}

// Backslash and colon are ordinary characters here, so "D:\gta3.img" is one name without a folder.
// The root "/" and a doubled slash are kept as under the Windows rules.
TEST(PathRulesTest, PosixSplitsAtTheLastSlashOnlyAndKeepsTheRootWhole) {
  ExpectSplits(PathRules::Posix(), {
                                       {"/game/models/gta3.img", "/game/models", "gta3.img"},
                                       {"/gta3.img", "/", "gta3.img"},
                                       {"gta3.img", "", "gta3.img"},
                                       {"models/gta3.img", "models", "gta3.img"},
                                       {"/game//gta3.img", "/game//", "gta3.img"},
                                       {"/game/", "/game", ""},
                                       {"D:gta3.img", "", "D:gta3.img"},
                                       {R"(D:\gta3.img)", "", R"(D:\gta3.img)"},
                                   });
}

// HoldingFolder differs from FolderPart only for a bare name in these cases: "." in place of the
// empty text, which gives callers a folder they can open or list.
TEST(PathRulesTest, TheFolderHoldingABareNameIsTheCurrentOne) {
  EXPECT_EQ(PathRules::Posix().HoldingFolder("gta3.dir"), ".");
  EXPECT_EQ(PathRules::Posix().HoldingFolder("models/gta3.dir"), "models");
  EXPECT_EQ(PathRules::Posix().HoldingFolder("/gta3.dir"), "/");
  EXPECT_EQ(PathRules::Windows().HoldingFolder("gta3.dir"), ".");
  EXPECT_EQ(PathRules::Windows().HoldingFolder("D:gta3.dir"), "D:");
  EXPECT_EQ(PathRules::Windows().HoldingFolder(R"(D:\gta3.dir)"), R"(D:\)");
  EXPECT_EQ(PathRules::Windows().HoldingFolder("models/gta3.dir"), "models");
}

struct JoinCase {
  std::string folder;
  std::string name;
  std::string joined;
};

// "D:" gets a backslash, so joining is not the reverse of splitting there: "D:gta3.img" splits
// into "D:" and "gta3.img" but joins to "D:\gta3.img". A folder that already ends in "/" gets
// nothing added under either set of rules, and an empty folder gives the bare name.
TEST(PathRulesTest, JoinAddsTheSeparatorOnlyWhereTheFolderLacksIt) {
  const struct {
    const PathRules& rules;
    std::initializer_list<JoinCase> cases;
  } sets[] = {
      {PathRules::Windows(),
       {{R"(D:\game)", "x.txd", R"(D:\game\x.txd)"},
        {R"(D:\)", "x.txd", R"(D:\x.txd)"},
        {"D:", "x.txd", R"(D:\x.txd)"},
        {"mods/", "x.txd", "mods/x.txd"},
        {"C:/", "x.txd", "C:/x.txd"},
        {"", "x.txd", "x.txd"}}},
      {PathRules::Posix(),
       {{"/game", "x.txd", "/game/x.txd"},
        {"/", "x.txd", "/x.txd"},
        {"game/", "x.txd", "game/x.txd"},
        {"", "x.txd", "x.txd"}}},
  };
  for (const auto& set : sets) {
    for (const JoinCase& c : set.cases) {
      EXPECT_EQ(set.rules.Join(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
    }
  }
}

TEST(PathRulesTest, PlainFileNamesHaveNoSeparatorOfEitherSet) {
  for (const PathRules* rules : {&PathRules::Windows(), &PathRules::Posix()}) {
    EXPECT_TRUE(rules->IsPlainFileName("x.txd"));
    EXPECT_TRUE(rules->IsPlainFileName(" x.txd"));
    // The last text is built with its length of 3. Without it the string would end at the zero
    // byte and be "a", which is a plain name and would test nothing.
    for (const std::string& bad : {std::string(""), std::string("."), std::string(".."),
                                   std::string("a/b"), std::string("a\0b", 3)}) {
      EXPECT_FALSE(rules->IsPlainFileName(bad)) << bad;
    }
  }
  // The same two texts are judged differently by each set, because only Windows treats backslash
  // and colon as separators.
  EXPECT_FALSE(PathRules::Windows().IsPlainFileName(R"(a\b)"));
  EXPECT_FALSE(PathRules::Windows().IsPlainFileName("a:b"));
  EXPECT_TRUE(PathRules::Posix().IsPlainFileName(R"(a\b)"));
  EXPECT_TRUE(PathRules::Posix().IsPlainFileName("a:b"));
}

// Counts characters without looking at what they are: 4 takes ".img" and 7 takes ".dirbak". A
// count beyond the length gives an empty text instead of wrapping below zero, so "abc" less 4 is
// "".
TEST(PathRulesTest, DropLastLeavesNothingOfAShortText) {
  EXPECT_EQ(DropLast("gta3.img", 4), "gta3");
  EXPECT_EQ(DropLast("gta3.dirbak", 7), "gta3");
  EXPECT_EQ(DropLast("abcd", 4), "");
  EXPECT_EQ(DropLast("abc", 4), "");
  EXPECT_EQ(DropLast("", 7), "");
}

}  // namespace
}  // namespace sw::platform
