// The job tests' archive pair in a fresh folder, with the paths of its backup set.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"
#include "jobs/RunRecord.h"
#include "jobs/SetRecord.h"
#include "platform/Disk.h"
#include "tests/jobs/RecordingProgress.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace sw::jobs::test {

namespace fs = std::filesystem;
using sw::test::FixtureEntry;

// The entries of the archive the job tests work on: a.txd of two sectors, b.dff and c.txd of
// one, big.txd of one (for files too large) and long.txd of 40 (a copy of two blocks).
inline std::vector<FixtureEntry> SceneEntries() {
  return {{"a.txd", 1, 2, "A"},
          {"b.dff", 3, 1, "B"},
          {"c.txd", 4, 1, "C"},
          {"big.txd", 5, 1, "G"},
          {"long.txd", 6, 40, "L"}};
}

// A fresh folder holding the archive pair gta3.img / gta3.dir and a folder "in" for the
// files to import, with the paths of the backup set and what a job run records.
struct JobScene {
  sw::test::TempFolder folder;
  sw::test::FixtureArchive archive = sw::test::WriteArchive(folder.Path(), "gta3", SceneEntries());
  std::string original = sw::test::ReadBytes(archive.img);
  std::string in = MakeFolder("in");
  std::string backupFolder = folder / "gta3_img";
  std::string dirBackup = folder / "gta3.dirbak";
  RunRecord record;
  RecordingProgress progress;
  platform::Disk* disk = &platform::HostDisk();  // the disk the scene's jobs work on
  bool grow = false;                             // its imports may grow the archive

  std::string MakeFolder(const std::string& name) const {
    fs::create_directory(folder.Path() / name);
    return folder / name;
  }
  // Writes a file to import and gives its bytes back.
  std::string Input(const std::string& name, const std::string& bytes) const {
    sw::test::WriteBytes(fs::path(in) / name, bytes);
    return bytes;
  }
  std::string Slot(std::uint32_t start, std::uint32_t length) const {
    return sw::test::SlotBytes(archive.img, start, length);
  }
  std::string OriginalSlot(std::uint32_t start, std::uint32_t length) const {
    return original.substr(std::size_t{start} * 2048, std::size_t{length} * 2048);
  }
  // The data file as it is after writing bytes at the start of the slot at sector start.
  std::string OriginalWith(std::uint32_t start, const std::string& bytes) const {
    std::string data = original;
    data.replace(std::size_t{start} * 2048, bytes.size(), bytes);
    return data;
  }
  std::string Data() const { return sw::test::ReadBytes(archive.img); }

  // An import of the named files from the scene's "in" folder (or listFolder), and a restore
  // of its set into archivePath (its own archive when empty), counted into record.
  void Import(const std::vector<std::string>& names, bool backup = true,
              const std::string& listFolder = {}) {
    ImportInputs inputs{archive.img, backup, listFolder.empty() ? in : listFolder, names};
    inputs.disk = disk;
    inputs.grow = grow;
    RunImport(inputs, record, progress);
  }
  void Restore(const std::string& archivePath = {}) {
    RunRestore(TakeRestoreInputs(dirBackup, archivePath.empty() ? archive.img : archivePath, *disk),
               record, progress);
  }
  // The set as an earlier version leaves it: the copies and the directory backup file, and
  // no record of the set.
  void DropRecord() const { fs::remove(fs::path(backupFolder) / SetRecordName); }
  std::string RecordFile() const { return (fs::path(backupFolder) / SetRecordName).string(); }
};

// The names of the failures the record kept, in order.
inline std::vector<std::string> Failed(const RunRecord& record) {
  return {
      record.ErrorNames.begin(),
      record.ErrorNames.begin() + std::min<std::int32_t>(record.ErrorCount, RunRecord::NameSlots)};
}

// The names the backup-set rules refused, in order.
inline std::vector<std::string> Refused(const RunRecord& record) {
  std::vector<std::string> names;
  for (const NameOutcome& outcome : record.Outcomes) {
    if (outcome.fate == Fate::Refused) {
      names.push_back(outcome.name);
    }
  }
  return names;
}

// Every name in folder, hidden ones included, sorted; empty when there is no such folder.
inline std::vector<std::string> Names(const fs::path& folder) {
  return sw::test::NamesIn(folder);
}

}  // namespace sw::jobs::test
