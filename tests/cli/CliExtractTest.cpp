// sektorwerk-cli extract: copies under trimmed names, refusals with reasons, a race lost.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/TerminalProgress.h"
#include "tests/cli/CliScene.h"
#include "tests/support/FaultDisk.h"

namespace sw::cli::test {
namespace {

using sw::test::ReadBytes;
using sw::test::WriteBytes;

// An archive with a.txd and b.dff, two records of differ.txd holding different bytes, and an
// empty slot.
struct ExtractScene {
  // Declared before archive and out because members are initialised in declaration order: both
  // take their paths from this folder, so moving it below them would use it before it exists.
  sw::test::TempFolder folder;
  // A row gives the name, first sector, length in sectors and content. The two spaces after a.txd
  // are what the trimmed name must lose. That entry holds sectors 1 and 2, so its whole slot is
  // 4096 bytes although the content given here is a single byte.
  sw::test::FixtureArchive archive = sw::test::WriteArchive(folder.Path(), "gta3",
                                                            {{"a.txd  ", 1, 2, "A"},
                                                             {"differ.txd", 3, 1, "D1"},
                                                             {"differ.txd", 4, 1, "D2"},
                                                             {"empty.txd", 5, 0, ""},
                                                             {"b.dff", 6, 1, "B"}});
  std::string out = folder / "out";
  // The target folder exists before the command runs, which lets a test put a file of its own
  // there first. The test about a missing folder passes a different path.
  ExtractScene() { fs::create_directory(out); }
};

// Compares the copy with the slot read straight from the data file, so the bytes after the short
// content count too, and then checks that the archive pair and the folder around it did not
// change.
TEST(CliExtractTest, CopiesEachNamedEntryWholeUnderItsTrimmedName) {
  ExtractScene s;
  const std::string dirBefore = ReadBytes(s.archive.dir);
  const std::string imgBefore = ReadBytes(s.archive.img);
  const ProgramRun run = RunProgram({"extract", s.archive.img, "a.txd", "--to", s.out});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.OutLines(), (Strings{"1 Datei extrahiert!"}));
  EXPECT_EQ(Names(s.out), (Strings{"a.txd"}));
  EXPECT_EQ(ReadBytes(s.out + Sep() + "a.txd"), sw::test::SlotBytes(s.archive.img, 1, 2));
  EXPECT_EQ(ReadBytes(s.archive.img), imgBefore);
  EXPECT_EQ(ReadBytes(s.archive.dir), dirBefore);
  // A backup folder or a leftover file beside the archive would show up in this list; out was
  // there before the run.
  EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "out"}));
}

TEST(CliExtractTest, AFolderThatIsNotThereYetIsMadeWithTheFoldersAboveIt) {
  // As the command's help shows it: --to with a folder of that name ending in its separator.
  ExtractScene s;
  const std::string deep = (s.folder.Path() / "auszug" / "modelle").string();
  // Both spellings must lead to the same folder: once with the separator at the end and once
  // without it.
  for (const std::string& to : {deep + Sep(), deep}) {
    SCOPED_TRACE(to);
    const ProgramRun run = RunProgram({"extract", s.archive.img, "b.dff", "a.txd", "--to", to});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.OutLines(), (Strings{"2 Dateien extrahiert!"}));
    EXPECT_EQ(Names(deep), (Strings{"a.txd", "b.dff"}));
    EXPECT_EQ(ReadBytes(deep + Sep() + "b.dff"), sw::test::SlotBytes(s.archive.img, 6, 1));
    // Removing the upper folder makes the second pass start with both levels missing again, and
    // leaves its path free for the plain file written below.
    fs::remove_all(s.folder / "auszug");
  }
  // A file where the folder would be stays as it is, and nothing is extracted.
  const std::string file = s.folder / "auszug";
  WriteBytes(file, "mine");
  const ProgramRun run = RunProgram({"extract", s.archive.img, "a.txd", "--to", file});
  // Status 2 stands for a run refused as a whole, unlike the 1 given in the next test when single
  // names fail.
  EXPECT_EQ(run.status, 2);
  // rfind with position 0 can match at the start alone, so this is a test for a prefix; the text
  // after it is left open.
  EXPECT_EQ(run.err.rfind("Zielordner \"" + file + "\" ist kein Ordner", 0), 0U) << run.err;
  EXPECT_EQ(ReadBytes(file), "mine");
}

// One run meets four different obstacles, so it also shows that a failed name does not stop the
// ones after it from being judged.
TEST(CliExtractTest, WhatCannotBeExtractedFailsWithItsReasonAndNoFileIsOverwritten) {
  ExtractScene s;
  WriteBytes(s.out + Sep() + "a.txd", "mine");
  const ProgramRun run = RunProgram({"extract", "--json", s.archive.img, "a.txd", "differ.txd",
                                     "none.txd", "empty.txd", "--to", s.out});
  EXPECT_EQ(run.status, 1);
  const nlohmann::json d = Document(run);
  EXPECT_EQ(FailedNames(d), (Strings{"a.txd", "differ.txd", "none.txd", "empty.txd"}));
  // Kinds and reasons are gathered in step, so index i of both lists belongs to the same failed
  // name, in the order of the arguments.
  Strings kinds;
  Strings reasons;
  for (const auto& f : d.at("failed")) {
    kinds.push_back(f.at("kind").get<std::string>());
    reasons.push_back(f.at("reason").get<std::string>());
  }
  EXPECT_EQ(kinds, (Strings{"exists", "differingRecords", "noEntry", "emptySlot"}));
  const Strings expectedReasons = {"im Zielordner gibt es schon \"a.txd\"; es bleibt unverändert",
                                   "mehrere Einträge dieses Namens mit verschiedenen Bytes",
                                   "kein Eintrag dieses Namens im Archiv",
                                   "der Eintrag hat keinen Platz (0 Sektoren)"};
  EXPECT_EQ(reasons, expectedReasons);
  // For a name already taken, file gives the path in the target folder that blocked the copy.
  EXPECT_EQ(d.at("failed").at(0).at("file").get<std::string>(), s.out + Sep() + "a.txd");
  EXPECT_TRUE(d.at("extracted").empty());
  EXPECT_EQ(ReadBytes(s.out + Sep() + "a.txd"), "mine");
  EXPECT_EQ(Names(s.out), (Strings{"a.txd"}));

  // The names come in the other order than before, so the lines must follow the arguments:
  // differ.txd with reason 1 first, then a.txd with reason 0.
  const ProgramRun text =
      RunProgram({"extract", s.archive.img, "differ.txd", "a.txd", "--to", s.out});
  EXPECT_EQ(text.status, 1);
  const Strings lines = text.OutLines();
  // The reasons as after an import, in the failure message's order.
  EXPECT_EQ(lines, (Strings{"Es sind 2 Fehler aufgetreten! Dateien: differ.txd, a.txd, ",
                            "Die Fehler im Einzelnen:", "differ.txd: " + expectedReasons[1],
                            "a.txd: " + expectedReasons[0], "0 Dateien extrahiert!"}));
  EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "out"}));
}

TEST(CliExtractTest, AFileThatAppearsJustBeforeACopyIsNamedIsLeftAsItIsAndReported) {
  // Another program puts a.txd into the folder after the command found none there, just before
  // the command names its staged copy: the copy never replaces it.
  ExtractScene s;
  const std::string theirs = s.out + Sep() + "a.txd";
  sw::test::FaultDisk disk;
  // The condition picks out the commit of a.txd alone, so b.dff is named undisturbed and shows
  // that the run goes on after the lost race.
  disk.SetHook([&](const sw::test::TracedOperation& operation) {
    if (operation.op == sw::test::DiskOp::Commit && operation.path == theirs) {
      WriteBytes(theirs, "another program's");
    }
  });
  // The command is called directly instead of through RunProgram, because this is how the test can
  // hand it the disk that carries the hook.
  Arguments arguments;
  arguments.kind = CommandKind::Extract;
  arguments.archive = s.archive.img;
  arguments.items = {"a.txd", "b.dff"};
  arguments.targetFolder = s.out;
  TerminalProgress progress(false, [](std::string_view) {});
  const Outcome outcome = ExtractCommand(arguments, progress, disk);
  // The hook holds references to locals of this test and is taken off once the command has
  // returned.
  disk.SetHook({});

  EXPECT_EQ(ReadBytes(theirs), "another program's");
  EXPECT_EQ(ReadBytes(s.out + Sep() + "b.dff"), sw::test::SlotBytes(s.archive.img, 6, 1));
  EXPECT_EQ(Names(s.out), (Strings{"a.txd", "b.dff"})) << "a staged copy was left behind";
  EXPECT_EQ(outcome.status, ExitSomeFailed);
  const auto& failed = outcome.document.at("failed");
  ASSERT_EQ(failed.size(), 1U);
  EXPECT_EQ(failed.at(0).at("name"), "a.txd");
  EXPECT_EQ(failed.at(0).at("kind"), "exists");
  // The wording differs from that for a file found at the start: this one says the file has
  // appeared in the meantime, while the kind stays "exists".
  EXPECT_EQ(failed.at(0).at("reason"), "im Zielordner gibt es die Datei inzwischen schon");
  EXPECT_EQ(outcome.document.at("extracted"),
            nlohmann::ordered_json::parse(R"([{"name":"b.dff"}])"));
  // Here the heading and the reason are one message with a line break inside; in the output of the
  // program the same text arrives as two lines.
  EXPECT_EQ(
      outcome.lines,
      (Strings{"Es sind 1 Fehler aufgetreten! Dateien: a.txd, ",
               "Die Fehler im Einzelnen:\na.txd: im Zielordner gibt es die Datei inzwischen schon",
               "1 Datei extrahiert!"}));
}

}  // namespace
}  // namespace sw::cli::test
