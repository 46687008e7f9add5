#include <gtest/gtest.h>

#include <string>

#include "tests/cli/CliScene.h"

namespace sw::cli::test {
namespace {

using sw::test::ReadBytes;
using sw::test::WriteBytes;

// An archive with a.txd, two records of differ.txd holding different bytes, and an empty slot.
struct ExtractScene {
  sw::test::TempFolder folder;
  sw::test::FixtureArchive archive = sw::test::WriteArchive(folder.Path(), "gta3",
                                                            {{"a.txd  ", 1, 2, "A"},
                                                             {"differ.txd", 3, 1, "D1"},
                                                             {"differ.txd", 4, 1, "D2"},
                                                             {"empty.txd", 5, 0, ""}});
  std::string out = folder / "out";
  ExtractScene() { fs::create_directory(out); }
};

TEST(CliExtractTest, CopiesEachNamedEntryWholeUnderItsTrimmedName) {
  ExtractScene s;
  const std::string dirBefore = ReadBytes(s.archive.dir);
  const std::string imgBefore = ReadBytes(s.archive.img);
  const ProgramRun run = RunProgram({"extract", s.archive.img, "a.txd", "--to", s.out});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.OutLines(), (Strings{"1 Dateien extrahiert!"}));
  EXPECT_EQ(Names(s.out), (Strings{"a.txd"}));
  EXPECT_EQ(ReadBytes(s.out + Sep() + "a.txd"), sw::test::SlotBytes(s.archive.img, 1, 2));
  EXPECT_EQ(ReadBytes(s.archive.img), imgBefore);
  EXPECT_EQ(ReadBytes(s.archive.dir), dirBefore);
  EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "out"}));
}

TEST(CliExtractTest, WhatCannotBeExtractedFailsWithItsReasonAndNoFileIsOverwritten) {
  ExtractScene s;
  WriteBytes(s.out + Sep() + "a.txd", "mine");
  const ProgramRun run = RunProgram({"extract", "--json", s.archive.img, "a.txd", "differ.txd",
                                     "none.txd", "empty.txd", "--to", s.out});
  EXPECT_EQ(run.status, 1);
  const nlohmann::json d = Document(run);
  EXPECT_EQ(FailedNames(d), (Strings{"a.txd", "differ.txd", "none.txd", "empty.txd"}));
  Strings kinds;
  for (const auto& f : d.at("failed")) {
    kinds.push_back(f.at("kind").get<std::string>());
  }
  EXPECT_EQ(kinds, (Strings{"exists", "differingRecords", "noEntry", "emptySlot"}));
  EXPECT_TRUE(d.at("extracted").empty());
  EXPECT_EQ(ReadBytes(s.out + Sep() + "a.txd"), "mine");
  EXPECT_EQ(Names(s.out), (Strings{"a.txd"}));

  const ProgramRun text =
      RunProgram({"extract", s.archive.img, "differ.txd", "a.txd", "--to", s.out});
  EXPECT_EQ(text.status, 1);
  const Strings lines = text.OutLines();
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_EQ(lines[0], "Es sind 2 Fehler aufgetreten! Dateien: differ.txd, a.txd, ");
  EXPECT_EQ(lines[1].rfind("differ.txd: ", 0), 0U);
  EXPECT_EQ(lines[2].rfind("a.txd: ", 0), 0U);
  EXPECT_EQ(lines[3], "0 Dateien extrahiert!");
  EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "out"}));
}

}  // namespace
}  // namespace sw::cli::test
