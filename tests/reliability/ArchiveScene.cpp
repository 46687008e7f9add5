// The reliability scene made, and what every stopped or cut run must leave of it.
#include "tests/reliability/ArchiveScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "jobs/SetRecord.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/Sha256.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;
// Archive records count in sectors of this size, so each start and length is multiplied by it to
// get bytes.
constexpr std::size_t kSector = 2048;

// Every copy block of the slot holds the bytes of one of the two versions.
bool BlockByBlock(const std::string& slot, const std::string& a, const std::string& b) {
  // Each block is judged on its own, so old and new blocks may be mixed in any order, but one
  // block may not hold parts of both. The last block can be shorter. Both versions must be as long
  // as the slot.
  for (std::size_t at = 0; at < slot.size(); at += platform::CopyBlockSize) {
    const std::size_t n = std::min(platform::CopyBlockSize, slot.size() - at);
    if (slot.compare(at, n, a, at, n) != 0 && slot.compare(at, n, b, at, n) != 0) {
      return false;
    }
  }
  return true;
}

platform::Sha256Digest HashOf(const std::string& bytes) {
  platform::Sha256 hash;
  hash.Update(bytes.data(), bytes.size());
  return hash.Finish();
}

}  // namespace

const char* SlotStateName(SlotState state) {
  switch (state) {
    case SlotState::Before:
      return "before";
    case SlotState::After:
      return "after";
    case SlotState::Torn:
      return "torn";
    case SlotState::Foreign:
      return "foreign";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

// Adding counts only together with growing: with growing false, add is false whatever was asked
// for.
ArchiveScene::ArchiveScene(bool growing, bool adding) : grow(growing), add(growing && adding) {
  game = folder_ / "game";
  mods = folder_ / "mods";
  fs::create_directory(game);
  fs::create_directory(mods);
  img = game + sw::test::Sep() + "gta3.img";
  dir = game + sw::test::Sep() + "gta3.dir";
  dirBackup = game + sw::test::Sep() + "gta3.dirbak";
  backupFolder = game + sw::test::Sep() + "gta3_img";

  // The list's order differs from the directory's on purpose.
  entries = {
      {{"a.txd", 0, 2, ""}, true, Pattern(3000, 1)},
      {{"keep.ifp", 2, 1, ""}, false, ""},
      {{"big.col", 3, 31, ""}, true, Pattern(62000, 2)},             // two copy blocks
      {{"c.txd", 34, 1, ""}, true, Pattern(2049, 3)},                // one byte too large
      {{"b.dff", 35, 1, ""}, true, Pattern(grow ? 5000 : 2048, 4)},  // fills the slot
  };
  std::vector<FixtureEntry> records;
  for (const SceneEntry& e : entries) {
    records.push_back(e.record);
  }
  WriteArchive(game, "gta3", records);
  // Read back from the disk, so the later comparisons start from what was really written.
  original = ReadBytes(img);
  originalDir = ReadBytes(dir);
  // Without growth an import leaves the directory as it is; the branches for growing and adding
  // change this expectation.
  importedDir = originalDir;

  for (const char* name : {"a.txd", "big.col", "c.txd", "d.txd", "b.dff"}) {
    selectedNames.emplace_back(name);
  }
  WriteBytes(fs::path(mods) / "d.txd", Pattern(100, 5));  // no entry of that name
  // The expected image is put together here by hand, without the import code, so the two can be
  // compared.
  imported = original;
  for (const SceneEntry& e : entries) {
    if (!e.selected) {
      continue;
    }
    WriteBytes(fs::path(mods) / e.record.name, e.source);
    // Only what fits its slot is placed here: a.txd has 3000 bytes for 4096, and b.dff with 2048
    // fills its one sector exactly. c.txd is one byte too long, as is the 5000 byte b.dff when
    // growing, so those slots stay as they were for now.
    if (e.source.size() <= std::size_t{e.record.length} * kSector) {
      // Only the source's own length is replaced: behind the 3000 bytes of a.txd the rest of its
      // two sectors keeps the old bytes.
      imported.replace(std::size_t{e.record.start} * kSector, e.source.size(), e.source);
    }
  }
  if (grow) {
    // b.dff grows where it is, to sectors 35-37; c.txd goes past it, to 38-39, between its
    // guards: the old slot's and one of no length after it.
    imported.resize(40 * kSector);
    // 5000 bytes need three sectors, 6144 bytes; clearing them first leaves zeros behind the new
    // content. The tail of c.txd is zero already, from the resize.
    imported.replace(35 * kSector, 3 * kSector, std::string(3 * kSector, '\0'));
    imported.replace(35 * kSector, 5000, entries[4].source);
    imported.replace(38 * kSector, 2049, entries[3].source);
    // Rebuilt from nothing, because the order of the records is part of the expectation: the file
    // is compared byte by byte.
    importedDir.clear();
    for (const archive::TDirRecord& r :
         {archive::TDirRecord::Of(0, 2, "a.txd"), archive::TDirRecord::Of(2, 1, "keep.ifp"),
          archive::TDirRecord::Of(3, 31, "big.col"),
          archive::TDirRecord::Of(34, 1, "swgap000001.swg"),
          archive::TDirRecord::Of(38, 2, "c.txd"),
          archive::TDirRecord::Of(40, 0, "swgap000002.swg"),
          archive::TDirRecord::Of(35, 3, "b.dff")}) {
      const auto bytes = r.Encode();
      importedDir.append(bytes.begin(), bytes.end());
    }
  }
  if (add) {
    // d.txd after them at 40, behind a guard: the game would read it in one go with b.dff.
    imported.resize(41 * kSector);
    // d.txd has 100 bytes in the one sector that the resize added, and the rest of that sector
    // stays zero.
    imported.replace(40 * kSector, 100, Pattern(100, 5));
    for (const archive::TDirRecord& r : {archive::TDirRecord::Of(40, 0, "swgap000003.swg"),
                                         archive::TDirRecord::Of(40, 1, "d.txd")}) {
      const auto bytes = r.Encode();
      importedDir.append(bytes.begin(), bytes.end());
    }
  }
}

// A path under the scene's folder loses that folder and keeps its separator, as in /game/gta3.img;
// any other path comes back unchanged.
std::string ArchiveScene::Relative(const std::string& path) const {
  const std::string root = folder_.Path().string();
  return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
}

jobs::ImportInputs ArchiveScene::Import(bool backup, platform::Disk& disk) const {
  jobs::ImportInputs inputs{img, backup, mods, selectedNames};
  // Only the address is kept, so the disk has to outlive the inputs.
  inputs.disk = &disk;
  inputs.grow = grow;
  inputs.add = add;
  return inputs;
}

jobs::RestoreInputs ArchiveScene::Restore(platform::Disk& disk) const {
  return jobs::TakeRestoreInputs(dirBackup, img, disk);
}

// Cuts by the entry's first record, also in a grown image: for c.txd this is its old sector 34,
// not its new place. The image has to reach at least to the slot's start, or substr throws.
std::string ArchiveScene::Slot(const std::string& image, const SceneEntry& e) const {
  return image.substr(std::size_t{e.record.start} * kSector,
                      std::size_t{e.record.length} * kSector);
}

// Gives one state for each entry, in the order of entries. An entry that the run does not change
// is equal in both versions and counts as Before.
std::vector<SlotState> ArchiveScene::States(const std::string& from, const std::string& to,
                                            const std::string& now) const {
  std::vector<SlotState> states;
  for (const SceneEntry& e : entries) {
    const std::string before = Slot(from, e);
    const std::string after = Slot(to, e);
    const std::string slot = Slot(now, e);
    SlotState state = SlotState::Foreign;
    if (slot == before) {
      state = SlotState::Before;
    } else if (slot == after) {
      state = SlotState::After;
    } else {
      // Torn means new blocks up to one boundary and old ones from there on, as a run writing from
      // front to back leaves them. A slot of one block has no boundary inside, so it is never
      // Torn; another mixture stays Foreign.
      for (std::size_t m = platform::CopyBlockSize; m < slot.size(); m += platform::CopyBlockSize) {
        if (slot.compare(0, m, after, 0, m) == 0 && slot.compare(m, slot.npos, before, m) == 0) {
          state = SlotState::Torn;
        }
      }
    }
    states.push_back(state);
  }
  return states;
}

std::vector<std::string> ArchiveScene::Leftovers() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(game)) {
    const std::string name = entry.path().filename().string();
    if (name != "gta3.img" && name != "gta3.dir" && name != "gta3.dirbak" && name != "gta3_img") {
      names.push_back(name);
    }
  }
  // A folder is listed in no certain order, so the names are sorted to be compared.
  std::sort(names.begin(), names.end());
  return names;
}

// Checks each copy and goes on after a failure, then returns the names found in sorted order.
// Callers use them to ask whether a changed entry has its copy.
std::vector<std::string> ArchiveScene::ExpectWholeBackupCopies() const {
  std::optional<jobs::SetRecord> record;
  const fs::path recordFile = fs::path(backupFolder) / jobs::SetRecordName;
  // A set without a record file is accepted; its copies are then checked by their bytes alone.
  if (fs::exists(recordFile)) {
    std::string problem;
    record = jobs::ParseSetRecord(ReadBytes(recordFile), problem);
    EXPECT_TRUE(record) << "the set's record cannot be read: " << problem;
  }
  std::vector<std::string> copies;
  std::error_code none;
  // With the error code, a missing backup folder gives an empty loop instead of an exception: no
  // set means no copies.
  for (const auto& item : fs::directory_iterator(backupFolder, none)) {
    const std::string name = item.path().filename().string();
    if (name == jobs::SetRecordName) {
      continue;
    }
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const SceneEntry& e) { return e.record.name == name; });
    if (!item.is_regular_file() || entry == entries.end()) {
      ADD_FAILURE() << "the backup folder holds " << name << ", which is no entry's copy";
      continue;
    }
    const std::string bytes = ReadBytes(item.path());
    // The copy has to be the entry's whole slot in full sectors, 4096 bytes for a.txd. Comparing
    // inside EXPECT_TRUE keeps the binary content out of the failure message.
    EXPECT_TRUE(bytes == Slot(original, *entry))
        << "the backup copy " << name << " is not its entry's whole original slot";
    if (record) {
      // Every copy of ours is listed, with the bytes it holds and the record it came from.
      const jobs::RecordedCopy* listed = record->Find(name);
      if (listed == nullptr) {
        ADD_FAILURE() << "the backup copy " << name << " is not in the set's record";
      } else {
        EXPECT_EQ(listed->length, bytes.size()) << name;
        EXPECT_TRUE(listed->hash == HashOf(bytes)) << "the record's hash of " << name;
        EXPECT_EQ(listed->records,
                  (std::vector<jobs::CopiedRecord>{{entry->record.start, entry->record.length}}))
            << name;
      }
    }
    copies.push_back(name);
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

void ArchiveScene::ExpectDirBackupWhole() const {
  // A missing file is accepted, since a run may have stopped before making it; one that exists has
  // to be complete.
  if (fs::exists(dirBackup)) {
    EXPECT_TRUE(ReadBytes(dirBackup) == originalDir) << "the directory backup file is not whole";
  }
}

// Runs a real restore and so changes the scene: checks of the state before it have to come first.
void ExpectRestoreBringsBackOriginal(const ArchiveScene& scene) {
  if (!fs::exists(scene.dirBackup)) {
    // Without its mark, the set must hold nothing a restore would need: at most the record of
    // a set begun or ended a moment before.
    std::error_code none;
    for (const auto& item : fs::directory_iterator(scene.backupFolder, none)) {
      EXPECT_EQ(item.path().filename().string(), jobs::SetRecordName)
          << "a copy without the directory backup file that lets the user pick it";
    }
    // With no mark there is nothing to restore from, so the image must still be the original.
    EXPECT_TRUE(scene.Data() == scene.original) << "changed slots without a set to restore";
    return;
  }
  jobs::RunRecord record;
  NoProgress progress;
  // A restore that throws is noted as a failure, and the checks below still show what it left.
  try {
    jobs::RunRestore(scene.Restore(), record, progress);
  } catch (const platform::FileError& e) {
    ADD_FAILURE() << "the restore ended with: " << e.what();
  }
  EXPECT_EQ(record.ErrorCount, 0);
  for (const jobs::NameOutcome& outcome : record.Outcomes) {
    EXPECT_FALSE(outcome.Failed()) << outcome.name << ": " << outcome.detail;
  }
  // The whole image is compared, so the sectors that a growing import put at the end have to be
  // gone as well.
  EXPECT_TRUE(scene.Data() == scene.original) << "the restore did not bring every byte back";
  EXPECT_TRUE(ReadBytes(scene.dir) == scene.originalDir) << "the restore left another directory";
  EXPECT_FALSE(fs::exists(scene.backupFolder)) << "the restored set's folder is still there";
  EXPECT_FALSE(fs::exists(scene.dirBackup));
}

void ExpectNothingLostByPowerCut(const ArchiveScene& scene) {
  const std::string data = scene.Data();
  const std::string directory = ReadBytes(scene.dir);
  // The new directory decides whether the import counts as done. With the old one still in place,
  // a growing run may have left bytes at the end that no record points to.
  const bool grown = scene.grow && directory == scene.importedDir;
  EXPECT_TRUE(directory == scene.originalDir || grown)
      << "the directory file is neither wholly the old one nor wholly the new one";
  EXPECT_EQ(GameTrips(scene.img), std::vector<std::string>{});
  if (grown) {
    // Every record points at bytes the disk holds: the whole import's.
    for (std::size_t at = 0; at + archive::TDirRecord::Size <= directory.size();
         at += archive::TDirRecord::Size) {
      std::array<unsigned char, archive::TDirRecord::Size> bytes{};
      std::copy_n(directory.begin() + static_cast<std::ptrdiff_t>(at), bytes.size(), bytes.begin());
      const archive::TDirRecord r = archive::TDirRecord::Decode(bytes);
      // A guard without length passes when its start is not past the end: swgap000002.swg at
      // sector 40 starts at 81920, the very size of the grown image without d.txd.
      const std::size_t start = std::size_t{r.start} * kSector;
      const std::size_t length = std::size_t{r.length} * kSector;
      EXPECT_TRUE(start + length <= data.size() &&
                  data.compare(start, length, scene.imported, start, length) == 0)
          << r.NameAsRead() << " points at bytes that are not on the disk";
    }
    // An entry moved to the end left its old slot to a guard, and its original bytes in a copy:
    // another program may write there.
    const std::vector<std::string> copies = scene.ExpectWholeBackupCopies();
    for (const SceneEntry& entry : scene.entries) {
      const auto now = archive::FindRecords(scene.img, entry.record.name);
      // Picks out moved entries: c.txd now starts at sector 38, past the old end. b.dff grew but
      // still starts at 35, so the slot check below covers it.
      if (!now.empty() && now.front().byteStart >= scene.original.size()) {
        EXPECT_NE(std::find(copies.begin(), copies.end(), entry.record.name), copies.end())
            << entry.record.name << " moved to the end without a copy of its old slot";
      }
    }
  } else if (!scene.grow) {
    // Without growing the image keeps its length at every moment. When growing with the old
    // directory the length is left open, as the cut may come at any point of the lengthening.
    EXPECT_EQ(data.size(), scene.original.size());
  }
  const std::vector<std::string> copies = scene.ExpectWholeBackupCopies();
  for (const SceneEntry& entry : scene.entries) {
    const std::string slot = scene.Slot(data, entry);
    const std::string before = scene.Slot(scene.original, entry);
    // After a power cut the blocks may have reached the disk in any order, so a mixture is
    // accepted here that States would call Foreign.
    EXPECT_TRUE(BlockByBlock(slot, before, scene.Slot(scene.imported, entry)))
        << entry.record.name << " holds bytes of neither version";
    // One changed block is enough to need a copy, because the old bytes are then nowhere else.
    if (slot != before) {
      EXPECT_NE(std::find(copies.begin(), copies.end(), entry.record.name), copies.end())
          << entry.record.name << " differs from its original, which is in no copy";
    }
  }
  scene.ExpectDirBackupWhole();
  // Comes last, since it rewrites the image and removes the set that the checks above read.
  ExpectRestoreBringsBackOriginal(scene);
}

// The quotes are part of the search, so a longer path that merely contains this one does not
// match. An empty path names no file and gives false.
bool NamesItsFile(const std::exception& error, const std::string& path) {
  return !path.empty() && std::string(error.what()).find("\"" + path + "\"") != std::string::npos;
}

}  // namespace sw::test
