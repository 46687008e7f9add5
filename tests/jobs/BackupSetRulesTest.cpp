// The rules that keep a backup set the only copy a user can trust: nothing foreign is taken
// for a copy, every replaced entry can be restored to itself, the set can be picked until it
// is empty, and a damaged directory or a second run on the set changes nothing.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/ImportJob.h"
#include "jobs/ImportPlan.h"
#include "jobs/RestoreJob.h"
#include "jobs/SetHold.h"
#include "jobs/SetRecord.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "tests/jobs/JobScene.h"
#include "tests/support/FaultDisk.h"

namespace sw::jobs {
namespace {

using test::JobScene;
using test::Names;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

using test::Refused;

// The set an import of a.txd (slot of 2 sectors) meets.
enum class SetBefore {
  None,      // no set yet
  Recorded,  // a set made by an import of b.dff, with its record
  Legacy,    // a directory backup file and no record, as earlier versions leave a set
};

// What the user finds in the backup folder under a.txd's name before the import.
struct ExistingCopyCase {
  const char* what;
  SetBefore set;
  // Called once the set is in place, with the full path of a.txd's copy, so it can count on the
  // backup folder being there and need only create the one file, link or folder at that path.
  std::function<void(JobScene&, const std::string& copy)> place;
  bool keptAsCopy;  // else the name is refused and the file left as it is
};

// Brings the scene to the wanted set by real steps: b.dff is imported to make a set with its
// record, and for Legacy the record is then dropped. Using b.dff leaves a.txd's slot and its
// copy's place untouched for the case itself. The ASSERT leaves this helper alone, not the test
// that called it.
void PutSetBefore(JobScene& s, SetBefore set) {
  if (set == SetBefore::None) {
    s.MakeFolder("gta3_img");
    return;
  }
  s.Input("b.dff", "new b");
  s.Import({"b.dff"});
  ASSERT_EQ(s.record.ReplacedCount, 1);
  if (set == SetBefore::Legacy) {
    s.DropRecord();
  }
}

// Each case puts something at the place of a.txd's copy and then imports a.txd together with
// c.txd. Either the thing found is kept as the copy and a.txd is replaced, or a.txd is refused; in
// both outcomes what was found must stay as it was. Refused cases go on to a restore, which must
// give the whole data file back and still leave the user's file alone.
TEST(BackupSetRulesTest, AFileAtTheCopysPlaceIsKeptOnlyWhenTheSetCanTellItIsItsOwn) {
  // 4096 bytes, exactly the length of a.txd's slot of two sectors, so that a check of the length
  // alone would take this file for a copy.
  const std::string slotLength = sw::test::Pattern(std::size_t{2} * 2048, 9);
  // The inner lambda holds its own copy of the bytes: it is stored in the table and runs later,
  // when a string made from a literal such as "mod" is long gone.
  const auto write = [](const std::string& bytes) {
    return [bytes](JobScene&, const std::string& copy) { sw::test::WriteBytes(copy, bytes); };
  };
  const auto original = [](JobScene& s, const std::string& copy) {
    sw::test::WriteBytes(copy, s.OriginalSlot(1, 2));
  };
  // Two names for one file: a write to the copy's path in place would also change mine.txd,
  // although the path looks like an ordinary regular file.
  const auto hardLink = [&](JobScene& s, const std::string& copy) {
    sw::test::WriteBytes(s.folder / "mine.txd", slotLength);
    fs::create_hard_link(s.folder / "mine.txd", copy);
  };
  // The link's target holds the very bytes of a.txd's slot, so neither length nor content speaks
  // against it; being a link is the one thing left to refuse it for.
  const auto link = [](JobScene& s, const std::string& copy) {
    sw::test::WriteBytes(s.folder / "unrelated", s.OriginalSlot(1, 2));
    sw::test::MakeLink(s.folder / "unrelated", copy);
  };
  const auto folder = [](JobScene&, const std::string& copy) { fs::create_directory(copy); };
  const std::vector<ExistingCopyCase> cases = {
      {"a mod of another length, no set", SetBefore::None, write("mod"), false},
      {"a mod of the slot's length unpacked into the folder, no set", SetBefore::None,
       write(slotLength), false},
      {"the slot's own bytes, no set", SetBefore::None, original, false},
      {"a mod of the slot's length the record does not list", SetBefore::Recorded,
       write(slotLength), false},
      {"the slot's own bytes the record does not list", SetBefore::Recorded, original, false},
      {"a mod of another length in a set of an earlier version", SetBefore::Legacy, write("mod"),
       false},
      {"a file of the slot's length in a set of an earlier version", SetBefore::Legacy,
       write(slotLength), true},
      {"a file of the slot's length with a second name, in a set of an earlier version",
       SetBefore::Legacy, hardLink, false},
      {"a link to an unrelated file of the slot's length", SetBefore::Legacy, link, false},
      {"a folder", SetBefore::Legacy, folder, false},
  };
  for (const ExistingCopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The skip goes by how the case's text begins, so a new case that makes a symbolic link must
    // start with "a link" too, and rewording the present one would run it on systems that cannot
    // make links.
    if (std::string_view(c.what).starts_with("a link") && !sw::test::CanMakeLinks()) {
      continue;
    }
    JobScene s;
    PutSetBefore(s, c.set);
    const std::string copy = s.backupFolder + sw::test::Sep() + "a.txd";
    c.place(s, copy);
    // symlink_status looks at the link itself and not at its target, so a link swapped for a
    // regular file would show up as a change of kind. A hard link counts as a regular file here.
    const auto kind = fs::symlink_status(copy).type();
    // Read for regular files alone: reading a link would give its target's bytes, and a folder has
    // none to read.
    const std::string before =
        fs::is_regular_file(fs::symlink_status(copy)) ? sw::test::ReadBytes(copy) : "";
    const std::string mod = s.Input("a.txd", "new bytes");
    // c.txd has nothing at its copy's place and goes along as the control: a refusal of a.txd must
    // cost that one name and not the rest of the run.
    s.Input("c.txd", "new c");
    s.Import({"a.txd", "c.txd"});

    EXPECT_EQ(fs::symlink_status(copy).type(), kind) << "the file at the copy's place changed";
    if (kind == fs::file_type::regular) {
      EXPECT_EQ(sw::test::ReadBytes(copy), before) << "the file at the copy's place changed";
    }
    if (c.keptAsCopy) {
      EXPECT_EQ(s.record.ReplacedCount, 2);
      // The file is shorter than its slot, 9 bytes against 4096, so just the slot's beginning is
      // compared with it.
      EXPECT_EQ(s.Slot(1, 2).substr(0, mod.size()), mod);
      continue;
    }
    EXPECT_EQ(s.record.ReplacedCount, 1);  // c.txd
    EXPECT_EQ(Refused(s.record), Strings{"a.txd"});
    EXPECT_EQ(s.Slot(1, 2), s.OriginalSlot(1, 2)) << "replaced without a copy of its own";
    // The leading line break ties the name to the start of a line, so the message must give a.txd
    // a line of its own with the reason, not just mention it somewhere.
    EXPECT_NE(ReasonsMessage(s.record).find("\na.txd: "), std::string::npos);
    // The restore gives every replaced byte back and leaves the user's file as it is (a set of
    // an earlier version counts a file it does not write back as failed; a set with a record
    // knows the file is none of its own).
    s.Restore();
    // With an earlier version's set, the mod of another length, the hard link and the link each
    // count as one error, while the folder is passed over and counts none. For the sets with a
    // record the count is 0, also where there was no set before, since importing c.txd then made
    // one with a record.
    const bool countedByLegacyRules =
        c.set == SetBefore::Legacy && kind != fs::file_type::directory;
    EXPECT_EQ(s.record.ErrorCount, countedByLegacyRules ? 1 : 0);
    // Compares the whole data file, so c.txd's slot, and b.dff's where the set was made with it,
    // must be back as well as a.txd's.
    EXPECT_EQ(s.Data(), s.original);
    EXPECT_EQ(fs::symlink_status(copy).type(), kind) << "the restore took the user's file";
    if (kind == fs::file_type::regular) {
      EXPECT_EQ(sw::test::ReadBytes(copy), before) << "the restore changed the user's file";
    }
    if (fs::is_symlink(fs::symlink_status(copy))) {
      EXPECT_EQ(sw::test::ReadBytes(s.folder / "unrelated"), s.OriginalSlot(1, 2));
    }
  }
}

// The backup folder itself is given as the folder to import from. Were that allowed, a copy would
// be both the source of the new bytes and the only keeper of the old ones. Tried on a set with a
// record and on one made by hand without.
TEST(BackupSetRulesTest, AFileChosenFromTheBackupFolderIsNeverWrittenIntoTheArchive) {
  for (const bool earlierImport : {false, true}) {
    JobScene s;
    if (earlierImport) {
      s.Input("a.txd", "modded");
      s.Import({"a.txd"});  // leaves a.txd's original slot as its copy
    } else {
      // A set put together by hand: the directory backup file, one copy and no record. The slot
      // still holds the same bytes as the copy, so a write would not show in the data; here the
      // refusal and the count of 0 are what tell.
      s.MakeFolder("gta3_img");
      sw::test::WriteBytes(s.dirBackup, sw::test::ReadBytes(s.archive.dir));
      sw::test::WriteBytes(s.backupFolder + sw::test::Sep() + "a.txd", s.OriginalSlot(1, 2));
    }
    // Taken after the earlier import, not from the scene's original: in that round the slot holds
    // "modded", and writing the copy into it would quietly undo the import, which this comparison
    // catches.
    const std::string data = s.Data();
    const std::string copy = sw::test::ReadBytes(s.backupFolder + sw::test::Sep() + "a.txd");
    s.Import({"a.txd"}, true, s.backupFolder);
    EXPECT_EQ(s.record.ReplacedCount, 0);
    EXPECT_EQ(Refused(s.record), Strings{"a.txd"});
    EXPECT_EQ(s.Data(), data);
    EXPECT_EQ(sw::test::ReadBytes(s.backupFolder + sw::test::Sep() + "a.txd"), copy);
  }
}

// The set is made by hand without a record, so the restore must judge each file by what it is: a
// regular file as long as its entry's slot goes back, and the others stay where they are with the
// set still marked.
TEST(BackupSetRulesTest, ARestoreWritesBackOnlyWholeRegularCopiesAndLeavesTheRest) {
  JobScene s;
  s.MakeFolder("gta3_img");
  sw::test::WriteBytes(s.dirBackup, sw::test::ReadBytes(s.archive.dir));
  const std::string f = s.backupFolder + sw::test::Sep();
  sw::test::WriteBytes(f + "a.txd", "");                          // what a cut leaves
  sw::test::WriteBytes(f + "b.dff", sw::test::Pattern(1000, 1));  // cut short
  // As long as c.txd's slot of one sector, so the link made to it below cannot be refused for a
  // wrong length.
  sw::test::WriteBytes(s.folder / "unrelated", sw::test::Pattern(2048, 2));
  const bool links = sw::test::CanMakeLinks();
  if (links) {
    sw::test::MakeLink(s.folder / "unrelated", f + "c.txd");  // a link
  }
  // The pattern differs from what the scene put into the slot, so a write into sector 5 can be
  // told from a slot left alone.
  sw::test::WriteBytes(f + "big.txd", sw::test::Pattern(2048, 3));  // a whole copy
  fs::create_directory(f + "sub");                                  // ignored
  sw::test::WriteBytes(f + ".hidden", "x");                         // ignored
  sw::test::MarkHidden(f + ".hidden");
  s.Restore();

  EXPECT_EQ(s.record.ReplacedCount, 1);
  // The folder and the hidden file are missing from this list but stand in the next: they are left
  // in place without being reported as failures. big.txd is in neither, as its copy is removed
  // once it is written back.
  Strings refused = {"a.txd", "b.dff"};
  Strings left = {".hidden", "a.txd", "b.dff", "sub"};
  if (links) {
    refused.emplace_back("c.txd");
    left = {".hidden", "a.txd", "b.dff", "c.txd", "sub"};
  }
  EXPECT_EQ(Refused(s.record), refused);
  EXPECT_EQ(s.Slot(5, 1), sw::test::Pattern(2048, 3));
  EXPECT_EQ(s.Slot(1, 2), s.OriginalSlot(1, 2));
  EXPECT_EQ(s.Slot(3, 1), s.OriginalSlot(3, 1));
  EXPECT_EQ(s.Slot(4, 1), s.OriginalSlot(4, 1));
  EXPECT_EQ(Names(s.backupFolder), left);
  EXPECT_EQ(links, fs::is_symlink(f + "c.txd"));
  EXPECT_EQ(sw::test::ReadBytes(s.folder / "unrelated"), sw::test::Pattern(2048, 2));
  EXPECT_TRUE(fs::exists(s.dirBackup)) << "the set can no longer be picked";
}

// What happened to a set of a.txd and b.dff with its record before it is restored.
struct RecordedRestoreCase {
  const char* what;
  std::function<void(JobScene&)> change;
  bool aBack;         // a.txd's original is in its slot after the restore
  Fate aFate;         // what the restore says of a.txd
  Strings leftAfter;  // the backup folder afterwards, the record included while the set stays
};

// Each case starts from a good set of a.txd and b.dff, changes one thing and restores. b.dff must
// go back in every case, so trouble with one copy does not hold up the other, and the record and
// the mark must last exactly as long as a copy is still owed.
TEST(BackupSetRulesTest, ARestoreTakesOnlyTheFilesItsRecordListsAndOnlyAsTheyWereWritten) {
  const std::string record(SetRecordName);
  // As long as a.txd's slot, so a swapped or changed copy differs from the real one in its bytes
  // and not in its length.
  const std::string mine = sw::test::Pattern(std::size_t{2} * 2048, 21);
  const auto copyOfA = [](JobScene& s) { return s.backupFolder + sw::test::Sep() + "a.txd"; };
  const std::vector<RecordedRestoreCase> cases = {
      {"a mod of a slot's length the record does not list",
       [](JobScene& s) {
         // One sector, just what c.txd's slot takes: the length fits an entry of the archive, and
         // what tells the file from a copy is that the record does not list it. It stays behind
         // while the set counts as finished.
         sw::test::WriteBytes(s.backupFolder + sw::test::Sep() + "c.txd",
                              sw::test::Pattern(2048, 22));
       },
       true, Fate::WrittenBack, Strings{"c.txd"}},
      {"a listed copy swapped for a second name of a file of the user's",
       [&](JobScene& s) {
         sw::test::WriteBytes(s.folder / "mine.txd", mine);
         // The copy has to go first, since a hard link cannot be made at a name that exists.
         fs::remove(copyOfA(s));
         fs::create_hard_link(s.folder / "mine.txd", copyOfA(s));
       },
       false, Fate::Refused, Strings{record, "a.txd"}},
      {"a listed copy whose bytes someone changed",
       [&](JobScene& s) { sw::test::WriteBytes(copyOfA(s), mine); }, false, Fate::Refused,
       Strings{record, "a.txd"}},
      {"a listed copy gone, its slot holding its bytes again (a restore cut short)",
       [&](JobScene& s) {
         // Sector 1 starts at byte 2048, and the slot's two sectors are 4096 bytes. With the
         // original bytes put back there and the copy removed, the archive looks as it does when a
         // restore ended after a.txd but before b.dff.
         std::string data = s.Data();
         data.replace(2048, std::size_t{2} * 2048, s.OriginalSlot(1, 2));
         sw::test::WriteBytes(s.archive.img, data);
         fs::remove(copyOfA(s));
       },
       true, Fate::AlreadyBack, Strings{}},
      {"a listed copy gone while its slot holds the new bytes",
       [&](JobScene& s) { fs::remove(copyOfA(s)); }, false, Fate::Refused, Strings{record}},
      {"the entry moved in the directory since",
       [](JobScene& s) {
         std::vector<sw::test::FixtureEntry> entries = test::SceneEntries();
         // long.txd takes sectors 6 to 45, so 46 is the first one past it. Just the directory is
         // changed: the imported bytes still lie in sectors 1 and 2, and the copy may not be
         // written to a place it did not come from.
         entries[0].start = 46;  // a.txd, after long.txd
         sw::test::WriteBytes(s.archive.dir, sw::test::DirectoryBytes(entries));
       },
       false, Fate::Refused, Strings{record, "a.txd"}},
  };
  for (const RecordedRestoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    JobScene s;
    s.Input("a.txd", "new a");
    s.Input("b.dff", "new b");
    s.Import({"a.txd", "b.dff"});
    ASSERT_EQ(s.record.ReplacedCount, 2);
    // Kept from before the change, so that a refused a.txd is compared with what the import wrote
    // and not with what the case did afterwards.
    const std::string imported = s.Data();
    c.change(s);
    s.Restore();

    EXPECT_EQ(s.Slot(3, 1), s.OriginalSlot(3, 1)) << "b.dff did not go back";
    // Bytes 2048 to 6143 of the data file are sectors 1 and 2, a.txd's slot. Where the entry was
    // moved, this still looks at the old place.
    EXPECT_EQ(s.Slot(1, 2), c.aBack ? s.OriginalSlot(1, 2) : imported.substr(2048, 4096));
    const bool refused = c.aFate == Fate::Refused;
    EXPECT_EQ(Refused(s.record), refused ? Strings{"a.txd"} : Strings{});
    // b.dff counts in each case; a.txd adds to it only when its bytes were really written. A slot
    // found already back leaves the count at 1 and is still no failure.
    EXPECT_EQ(s.record.ReplacedCount, c.aFate == Fate::WrittenBack ? 2 : 1);
    // Relies on the restore giving a.txd's outcome before b.dff's.
    EXPECT_EQ(s.record.Outcomes.front().fate, c.aFate);
    EXPECT_EQ(Names(s.backupFolder), c.leftAfter);
    // The set stays pickable for as long as it lists a copy; then mark and record are gone.
    EXPECT_EQ(fs::exists(s.dirBackup), refused);
    EXPECT_EQ(fs::exists(s.RecordFile()), refused);
    if (fs::exists(s.folder / "mine.txd")) {
      EXPECT_EQ(sw::test::ReadBytes(s.folder / "mine.txd"), mine) << "the user's file changed";
    }
  }
}

// A set of an earlier version has no record: a file with another name besides its own may be
// the user's, and is never taken for a copy.
TEST(BackupSetRulesTest, ARestoreOfASetWithoutARecordTakesNoFileThatHasAnotherName) {
  JobScene s;
  s.Input("a.txd", "new a");
  s.Import({"a.txd"});
  s.DropRecord();
  const std::string copy = s.backupFolder + sw::test::Sep() + "a.txd";
  fs::create_hard_link(copy, s.folder / "mine.txd");
  const std::string imported = s.Data();
  s.Restore();
  EXPECT_EQ(Refused(s.record), Strings{"a.txd"});
  EXPECT_EQ(s.Data(), imported);
  EXPECT_EQ(sw::test::ReadBytes(s.folder / "mine.txd"), s.OriginalSlot(1, 2));
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(s.dirBackup));
}

// A set as today's program and earlier versions leave it, the copies and the directory
// backup file without a record, restores byte for byte by the rules it was made with.
TEST(BackupSetRulesTest, ASetOfAnEarlierVersionRestoresByteForByte) {
  JobScene s;
  for (const char* name : {"a.txd", "b.dff", "long.txd"}) {
    s.Input(name, std::string("new ") + name);
  }
  s.Import({"a.txd", "b.dff", "long.txd"});
  s.DropRecord();
  ASSERT_EQ(Names(s.backupFolder), (Strings{"a.txd", "b.dff", "long.txd"}));
  // An import into it goes on by its rules and writes no record into it.
  s.Input("c.txd", "new c");
  // a.txd has its copy from the first import already. The second import must leave that copy
  // alone: taking a new one would store the first import's bytes as the original, and the
  // comparison after the restore would fail.
  s.Import({"c.txd", "a.txd"});
  EXPECT_EQ(s.record.ReplacedCount, 2);
  EXPECT_EQ(Names(s.backupFolder), (Strings{"a.txd", "b.dff", "c.txd", "long.txd"}));
  s.Restore();
  // One for each copy: a.txd, b.dff and long.txd from the first import and c.txd from the second.
  // a.txd was imported twice but has a single copy.
  EXPECT_EQ(s.record.ReplacedCount, 4);
  EXPECT_EQ(s.record.ErrorCount, 0);
  EXPECT_EQ(s.Data(), s.original);
  // Neither gta3_img nor gta3.dirbak is left beside the archive; "in" is the folder the imported
  // files came from.
  EXPECT_EQ(Names(s.folder.Path()), (Strings{"gta3.dir", "gta3.img", "in"}));
}

// Archives whose entries a single copy per name could not restore to themselves, and those
// where it restores the records it goes into.
struct RefusedNameCase {
  const char* what;
  std::vector<sw::test::FixtureEntry> entries;
  // The name as the file on disk has it, which may differ from the entry's own spelling: the entry
  // "a.txd   " is reached by the file a.txd.
  std::string selected;  // the file to import
  bool refused;
  std::vector<std::size_t> written = {};  // the entries that get the file, when not refused
  bool backup = true;
};

// Each case builds its own small archive, imports one file of three bytes and looks at every
// entry's slot. A refusal must leave the data file and the backup folder without a trace; an
// accepted import with backup must list exactly the records it wrote and restore them byte for
// byte.
TEST(BackupSetRulesTest, ANameIsReplacedOnlyWhenItsCopyRestoresExactlyItsOwnRecords) {
  const std::string same = sw::test::Pattern(2048, 7);
  const std::vector<RefusedNameCase> cases = {
      {"two records of the name with different bytes: the first, which the game reads",
       {{"a.txd", 1, 1, "one"}, {"a.txd", 2, 1, "two"}},
       "a.txd",
       false,
       {0}},
      {"the same without backup: both",
       {{"a.txd", 1, 1, "one"}, {"a.txd", 2, 1, "two"}},
       "a.txd",
       false,
       {0, 1},
       false},
      {"two records of the name with the same bytes: both",
       {{"a.txd", 1, 1, same}, {"a.txd", 2, 1, same}},
       "a.txd",
       false,
       {0, 1}},
      {"records with bytes after an empty first one, which the game reads: none",
       {{"a.txd", 1, 0, ""}, {"a.txd", 1, 1, "one"}, {"a.txd", 2, 1, "two"}},
       "a.txd",
       true},
      {"the same without backup: none either",
       {{"a.txd", 1, 0, ""}, {"a.txd", 1, 1, "one"}, {"a.txd", 2, 1, "one"}},
       "a.txd",
       true,
       {},
       false},
      {"a guard record of a set that grew the archive",
       {{"swgap000001.swg", 1, 1, "guard"}},
       "swgap000001.swg",
       true},
      {"three records of the name, the first two alike: the first alone",
       {{"a.txd", 1, 1, same}, {"a.txd", 2, 1, same}, {"a.txd", 3, 1, "three"}},
       "a.txd",
       false,
       {0}},
      {"three records of the name, the last two alike: the first alone",
       {{"a.txd", 1, 1, "one"}, {"a.txd", 2, 1, same}, {"a.txd", 3, 1, same}},
       "a.txd",
       false,
       {0}},
      {"a name whose copy would be named as another entry",
       {{"a.txd.", 1, 1, "dot"}, {"a.txd", 2, 1, "plain"}},
       "a.txd.",
       true},
      {"the entry beside it, whose copy is its own",
       {{"a.txd.", 1, 1, "dot"}, {"a.txd", 2, 1, "plain"}},
       "a.txd",
       false,
       {1}},
      {"a name read with a leading blank", {{" a.txd", 1, 1, "blank"}}, "a.txd", true},
      {"a name read with a control character", {{"a.txd\x01", 1, 1, "ctl"}}, "a.txd", true},
      {"trailing blanks, which the copy's name drops too",
       {{"a.txd   ", 1, 1, "x"}},
       "a.txd",
       false,
       {0}},
      {"a name equal to another but for case",
       {{"A.TXD", 1, 1, "up"}, {"a.txd", 2, 1, "low"}},
       "a.txd",
       true},
      {"a hidden name", {{".a.txd", 1, 1, "x"}}, ".a.txd", true},
      {"a slot overlapping another entry's",
       {{"a.txd", 1, 2, "a"}, {"b.dff", 2, 1, "b"}},
       "a.txd",
       true},
      {"the entry it overlaps", {{"a.txd", 1, 2, "a"}, {"b.dff", 2, 1, "b"}}, "b.dff", true},
      {"slots that only touch", {{"a.txd", 1, 1, "a"}, {"b.dff", 2, 1, "b"}}, "a.txd", false, {0}},
  };
  for (const RefusedNameCase& c : cases) {
    SCOPED_TRACE(c.what);
    sw::test::TempFolder folder;
    const auto archive = sw::test::WriteArchive(folder.Path(), "gta3", c.entries);
    const std::string original = sw::test::ReadBytes(archive.img);
    fs::create_directory(folder.Path() / "in");
    sw::test::WriteBytes(folder.Path() / "in" / c.selected, "new");
    RunRecord record;
    test::RecordingProgress progress;
    RunImport({archive.img, c.backup, folder / "in", {c.selected}}, record, progress);
    if (c.refused) {
      EXPECT_EQ(record.ReplacedCount, 0);
      ASSERT_EQ(record.Outcomes.size(), 1U);
      EXPECT_EQ(record.Outcomes[0].name, c.selected);
      EXPECT_EQ(record.Outcomes[0].fate, Fate::Refused);
      EXPECT_FALSE(record.Outcomes[0].detail.empty());
      EXPECT_EQ(sw::test::ReadBytes(archive.img), original);
      EXPECT_TRUE(Names(folder / "gta3_img").empty()) << "a copy of a refused name was kept";
      continue;
    }
    // Counts the name and not the records: where two records of a.txd are both written, this is
    // still 1, and so is the restore's count below.
    EXPECT_EQ(record.ReplacedCount, 1);
    EXPECT_TRUE(test::Refused(record).empty());
    // The records the set should list for the copy, gathered from the entries meant to be written,
    // in directory order. For two like records at sectors 1 and 2 that is {1, 1} and {2, 1}.
    std::vector<CopiedRecord> listed;
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      const sw::test::FixtureEntry& e = c.entries[i];
      const bool written = std::find(c.written.begin(), c.written.end(), i) != c.written.end();
      const std::string slot = sw::test::SlotBytes(archive.img, e.start, e.length);
      // No slot begins with "new" before the import, so its first three bytes tell whether it was
      // written. The check runs both ways: an entry not meant to be written must not have the file
      // either.
      EXPECT_EQ(slot.substr(0, std::min<std::size_t>(slot.size(), 3)) == "new", written)
          << "entry " << i;
      if (written) {
        listed.push_back({e.start, e.length});
      }
    }
    if (!c.backup) {
      continue;
    }
    // The set's copy lists the records it came from, and restores the archive byte for byte.
    std::string problem;
    const std::optional<SetRecord> set = ParseSetRecord(
        sw::test::ReadBytes(folder.Path() / "gta3_img" / std::string(SetRecordName)), problem);
    ASSERT_TRUE(set) << problem;
    // An ASSERT, since the next line reads through the pointer.
    ASSERT_NE(set->Find(c.selected), nullptr);
    EXPECT_EQ(set->Find(c.selected)->records, listed);
    record = RunRecord{};
    RunRestore(TakeRestoreInputs(folder / "gta3.dirbak", archive.img), record, progress);
    EXPECT_EQ(record.ErrorCount, 0);
    EXPECT_EQ(record.ReplacedCount, 1);
    EXPECT_EQ(sw::test::ReadBytes(archive.img), original);
  }
}

// A set of an earlier version has no record that could say which record a copy came from:
// differing records of a name are refused as before.
TEST(BackupSetRulesTest, ASetOfAnEarlierVersionRefusesANameOfDifferingRecords) {
  sw::test::TempFolder folder;
  const auto archive = sw::test::WriteArchive(
      folder.Path(), "gta3",
      {{"a.txd", 1, 1, "one"}, {"a.txd", 2, 1, "two"}, {"b.dff", 3, 1, "b"}});
  fs::create_directory(folder.Path() / "in");
  sw::test::WriteBytes(folder.Path() / "in" / "a.txd", "new");
  sw::test::WriteBytes(folder.Path() / "in" / "b.dff", "new");
  RunRecord record;
  test::RecordingProgress progress;
  RunImport({archive.img, true, folder / "in", {"b.dff"}}, record, progress);
  fs::remove(folder.Path() / "gta3_img" / std::string(SetRecordName));
  const std::string imported = sw::test::ReadBytes(archive.img);
  // A fresh record, so that b.dff's outcome from the first run does not mix with what the second
  // run says of a.txd.
  record = RunRecord{};
  RunImport({archive.img, true, folder / "in", {"a.txd"}}, record, progress);
  EXPECT_EQ(test::Refused(record), Strings{"a.txd"});
  EXPECT_EQ(sw::test::ReadBytes(archive.img), imported);
}

// Makes each step of writing the directory backup file fail in turn: staging it, writing it,
// syncing it and committing it. In each case the import must end with an error that names this
// file, with no slot written and no copy left in the backup folder.
TEST(BackupSetRulesTest, WithoutItsDirectoryBackupNoSlotIsWritten) {
  for (const sw::test::DiskOp op : {sw::test::DiskOp::Stage, sw::test::DiskOp::Write,
                                    sw::test::DiskOp::SyncFile, sw::test::DiskOp::Commit}) {
    SCOPED_TRACE(sw::test::DiskOpName(op));
    JobScene s;
    s.Input("a.txd", "new");
    sw::test::FaultDisk disk;
    s.disk = &disk;
    // The k-th operation on the directory backup file of the kind wanted, found by tracing.
    const auto ops = sw::test::TraceRun(disk, [&] {
      JobScene probe;
      probe.disk = &disk;
      probe.Input("a.txd", "new");
      probe.Import({"a.txd"});
    });
    std::uint64_t k = 0;
    for (std::uint64_t i = 0; i < ops.size(); ++i) {
      // Only the end of the path is compared, as the probe has a folder of its own and so another
      // path than the scene under test.
      if (ops[i].op == op && ops[i].path.ends_with("gta3.dirbak")) {
        // Operations are numbered from 1, which leaves 0 to mean that none was found; the ASSERT
        // after the loop then stops the test instead of letting it run without a fault.
        k = i + 1;
        break;
      }
    }
    ASSERT_NE(k, 0U);
    disk.Arm(k, sw::test::FaultMode::Once, platform::DiskError::NoSpace);
    try {
      s.Import({"a.txd"});
      ADD_FAILURE() << "the run went on without its directory backup file";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.Path(), s.dirBackup);
      EXPECT_NE(std::string(e.what()).find("kein Platz mehr auf dem Datenträger"),
                std::string::npos);
    }
    EXPECT_EQ(s.record.ReplacedCount, 0);
    EXPECT_EQ(s.Data(), s.original);
    EXPECT_TRUE(Names(s.backupFolder).empty());
  }
}

TEST(BackupSetRulesTest, ADirectoryOfPartialRecordsEndsEitherRunBeforeAnythingChanges) {
  JobScene s;
  s.Input("a.txd", "new");
  std::string directory = sw::test::ReadBytes(s.archive.dir);
  // Five records of 32 bytes and three bytes more make 163, which 32 does not divide.
  directory += "abc";
  sw::test::WriteBytes(s.archive.dir, directory);
  // Compares the whole message, so that the run must have ended for the damaged length and not for
  // some other error on the way.
  const auto expectDamaged = [&](const std::function<void()>& run) {
    try {
      run();
      ADD_FAILURE() << "the run went on with a damaged directory";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(
          std::string(e.what()),
          "Datei \"" + s.archive.dir + "\" ist beschädigt (Länge kein Vielfaches von 32 Bytes)");
    }
  };
  for (const bool backup : {true, false}) {
    expectDamaged([&] {
      RunImport({s.archive.img, backup, s.in, {"a.txd"}}, s.record, s.progress);
    });
  }
  s.MakeFolder("gta3_img");
  // The restore is given a mark and a whole copy that it could otherwise write back, so the
  // damaged directory is what has to stop it. Both must still be there afterwards for a later try.
  sw::test::WriteBytes(s.dirBackup, "mark");
  sw::test::WriteBytes(s.backupFolder + sw::test::Sep() + "a.txd", s.OriginalSlot(1, 2));
  expectDamaged([&] { s.Restore(); });
  EXPECT_EQ(s.Data(), s.original);
  EXPECT_EQ(Names(s.backupFolder), Strings{"a.txd"});
  EXPECT_TRUE(fs::exists(s.dirBackup));
}

TEST(BackupSetRulesTest, ASetInUseByAnotherRunIsLeftAlone) {
  JobScene s;
  s.Input("a.txd", "new");
  // Held until the test ends, so the hold covers both imports and the restore. It is taken on the
  // path of the directory backup file before any such file exists.
  const SetHold other(s.dirBackup, platform::HostDisk());
  const auto expectInUse = [&](const std::function<void()>& run) {
    try {
      run();
      ADD_FAILURE() << "a second run worked on the set";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.Path(), s.dirBackup);
      EXPECT_NE(std::string(e.what()).find("wird von einem anderen Programm verwendet"),
                std::string::npos);
    }
  };
  expectInUse([&] { s.Import({"a.txd"}); });
  // Also an import without backup waits for its turn: it would write what the other run holds.
  expectInUse([&] { s.Import({"a.txd"}, false); });
  // The imports were turned away before they made a set, so one is set up by hand to give the
  // restore something to work on.
  s.MakeFolder("gta3_img");
  sw::test::WriteBytes(s.dirBackup, "");
  expectInUse([&] { s.Restore(); });
  EXPECT_EQ(s.Data(), s.original);
}

// A second file system and folder permissions, as POSIX has them.
#ifndef _WIN32
TEST(BackupSetRulesTest, ABackupFolderOnAnotherFileSystemHoldsTheSetAsWell) {
  const fs::path shm = "/dev/shm";
  struct stat there {};
  struct stat here {};
  JobScene s;
  // The stat calls come first, so the device numbers are compared only once both are filled in.
  // Equal numbers mean one file system, where the test would prove nothing: the point is that a
  // file cannot be renamed from one file system to another.
  if (::stat(shm.c_str(), &there) != 0 || ::stat(s.folder.Path().c_str(), &here) != 0 ||
      there.st_dev == here.st_dev || ::access(shm.c_str(), W_OK) != 0) {
    GTEST_SKIP() << "no second file system to hold the backup folder";
  }
  // Removes the folder on the other file system however the test ends, since the scene's own
  // folder holds just a link to it. The process number in the name keeps test runs going on at
  // once apart, and the error code keeps the destructor from throwing.
  struct Elsewhere {
    fs::path path;
    ~Elsewhere() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } const elsewhere{shm / ("sektorwerk-test-" + std::to_string(::getpid()))};
  const fs::path& target = elsewhere.path;
  fs::create_directory(target);
  fs::create_directory_symlink(target, s.backupFolder);
  s.Input("a.txd", "new a");
  s.Import({"a.txd"});
  EXPECT_EQ(s.record.ReplacedCount, 1);
  // Read through the target and not through the link, to show that the copy really lies on the
  // other file system.
  EXPECT_EQ(sw::test::ReadBytes(target / "a.txd"), s.OriginalSlot(1, 2));
  s.Restore();
  EXPECT_EQ(s.record.ReplacedCount, 1);
  EXPECT_EQ(s.Data(), s.original);
}

TEST(BackupSetRulesTest, ABackupFolderThatMayNotBeWrittenEndsTheRunBeforeAnySlotIsWritten) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root may write anywhere; this runs as an unprivileged user too";
  }
  JobScene s;
  s.MakeFolder("gta3_img");
  // The folder can still be listed and entered, but no file can be created in it: the run finds
  // its backup folder and fails only when it tries to put something there.
  fs::permissions(s.backupFolder, fs::perms::owner_read | fs::perms::owner_exec);
  s.Input("a.txd", "new");
  try {
    s.Import({"a.txd"});
    ADD_FAILURE() << "the run went on without a place for its copies";
  } catch (const platform::FileError& e) {
    // The error names the copy that could not be made, so the user learns which place is closed to
    // the program.
    EXPECT_EQ(e.Path(), s.backupFolder + sw::test::Sep() + "a.txd");
    EXPECT_NE(std::string(e.what()).find("Zugriff verweigert"), std::string::npos);
  }
  // Writing is allowed again before the scene goes, so that anything left in the folder can be
  // deleted with it.
  fs::permissions(s.backupFolder, fs::perms::owner_all);
  EXPECT_EQ(s.Data(), s.original);
  // A directory backup file left here would mark a set that holds no copy.
  EXPECT_FALSE(fs::exists(s.dirBackup));
}

#endif

}  // namespace
}  // namespace sw::jobs
