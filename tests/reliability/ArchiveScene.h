// The reliability tests' archive with the bytes every step must leave, and their checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jobs/ImportJob.h"
#include "jobs/Progress.h"
#include "jobs/RestoreJob.h"
#include "jobs/RunRecord.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::test {

// One entry of the scene's archive and the file the import offers for it.
struct SceneEntry {
  FixtureEntry record;
  bool selected = false;
  std::string source;  // bytes of the file of the same name in the mods folder, when selected
};

// How much of a job's write an entry's slot holds.
enum class SlotState {
  Before,  // the bytes it had before the job
  After,   // the job's bytes in full
  Torn,    // the job's bytes up to a copy block's end, then the bytes before
  Foreign  // none of these: lost or mixed bytes
};
const char* SlotStateName(SlotState state);

// An archive game/gta3.img + gta3.dir in a fresh folder, with a folder mods/ of files to
// import: two that fit (one of them copied in two blocks), one that fills its slot exactly,
// one too large for its slot and one with no entry; one entry is never selected. The paths of
// the backup set and the bytes every step must leave are known up front.
//
// A growing scene imports with the archive allowed to grow: the file one byte too large then
// goes to the data file's end, and the file of the data file's last entry is larger than its
// slot too, which grows where it is. An adding one also adds the file with no entry as a new
// entry after them.
class ArchiveScene {
 public:
  explicit ArchiveScene(bool growing = false, bool adding = false);

  bool grow;
  bool add;  // with growing: the file with no entry becomes a new entry at the end
  std::string game, mods, img, dir, dirBackup, backupFolder;
  std::vector<SceneEntry> entries;
  std::vector<std::string> selectedNames;  // in the list's order, the one with no entry too
  std::string original;                    // the data file before any import
  std::string originalDir;                 // the directory file before any import
  std::string imported;                    // the data file after a whole import
  std::string importedDir;                 // the directory file after a whole import

  // The inputs of an import and a restore of the scene, on the disk given.
  jobs::ImportInputs Import(bool backup = true, platform::Disk& disk = platform::HostDisk()) const;
  jobs::RestoreInputs Restore(platform::Disk& disk = platform::HostDisk()) const;

  std::string Data() const { return ReadBytes(img); }
  // path with the scene's own folder cut off, so that paths of two scenes compare.
  std::string Relative(const std::string& path) const;
  std::string Slot(const std::string& image, const SceneEntry& e) const;
  // Each entry's state going from image `from` to image `to`.
  std::vector<SlotState> States(const std::string& from, const std::string& to,
                                const std::string& now) const;

  // What a file operation failure or a crash may leave in the archive's folder besides the
  // archive pair, the directory backup file and the backup folder.
  std::vector<std::string> Leftovers() const;
  // Every file in the backup folder is one entry's whole slot of original bytes, and nothing
  // else is there but the set's record; the record, when there, lists every copy with its
  // length, its hash and its entry's record. Returns the names of the copies.
  std::vector<std::string> ExpectWholeBackupCopies() const;
  // The directory backup file, when there, is the exact copy of the directory the set began
  // with.
  void ExpectDirBackupWhole() const;

 private:
  TempFolder folder_;
};

using jobs::NoProgress;

// Runs a restore of the scene's backup set, picked by its directory backup file, and expects
// it to succeed whole: nothing failed, the set is gone, the data file is the original. A scene
// without the directory backup file must hold no copy and the original data file.
void ExpectRestoreBringsBackOriginal(const ArchiveScene& scene);

// What a power cut during an import or a restore must leave after the reboot: the directory
// file is wholly the one before or the one after the import, and every record of it points at
// bytes that are on the disk; every slot holds, copy block by copy block, its bytes from before
// or after the import; every slot that differs from its original has its whole original in the
// backup set; the directory backup file is whole; and a restore gives the original archive.
void ExpectNothingLostByPowerCut(const ArchiveScene& scene);

// The text of an error names the file it is about, in quotes.
bool NamesItsFile(const std::exception& error, const std::string& path);

}  // namespace sw::test
