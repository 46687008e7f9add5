// Whole import and restore jobs on a game-size archive, each beside the least work a correct
// program could do for the same result, measured in the same run, with plain read()/write()
// and the job's copy buffer: for an import the directory copied once to a directory backup
// file and hashed, one pass over the directory that finds every selected name, then per file
// the slot copied out to a new file and hashed and the file copied into its slot (the data file
// open once for the run), and a record of the copies written; for a restore the record read,
// one pass over the directory, per file the copy hashed and written back into its slot and
// deleted, and the directory backup file and the record deleted. The imports are also set
// beside copying the whole data file once. With --sparse (and --entries=80000 or more) the
// archive's data file is sparse, only the imported slots written, so that directories of any
// size fit the disk; whole copies and rebuilds of it mean nothing then and are left out. The jobs
// run durably on the host's disk, beside raw work that makes the same bytes durable with barriers
// of the same kind at the same points (bench/DurableRawWork); both also run without any sync (the
// jobs on the host's disk less its barriers), so that the price of durability and the cost of the
// jobs' own work each stay visible. Made durable, the least work has one barrier for all its new
// files and syncs the data file once.
//
// An import of 100 files of which 30 are larger than their slots grows the archive: beside it,
// its raw work made durable alike (the copies of the slots written in place, the larger files
// at the data file's end padded to whole sectors, and the directory that points there written
// beside the old one, named over it once the data file is synced), and the rebuild of the
// whole data file that a tool without a backup set makes to fit a larger file.
//
// Every import is undone by a restore before the next one, so that each repetition finds the
// archive, the backup folder and the page cache as the one before did. All files are warm:
// everything is read once before the first measurement, ours and the baselines alike.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "archive/DirRecord.h"
#include "bench/ArchiveGenerator.h"
#include "bench/BenchOptions.h"
#include "bench/DurableRawWork.h"
#include "bench/PlainScan.h"
#include "bench/RawWork.h"
#include "bench/Report.h"
#include "bench/ScratchFolder.h"
#include "bench/UnsyncedDisk.h"
#include "jobs/BackupSet.h"
#include "jobs/GrowthRules.h"
#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"
#include "platform/BufferedReader.h"
#include "platform/Disk.h"
#include "platform/Sha256.h"

namespace {

using namespace sw::bench;

constexpr std::uint64_t kSector = sw::archive::SectorSize;
constexpr std::size_t kReadBuffer = sw::platform::BufferedReader::DefaultBufferSize;
// The import that grows the archive: this many files, of which so many are larger than their
// slots.
constexpr std::size_t kGrownFiles = 100;
constexpr std::size_t kLargerFiles = 30;

using sw::jobs::NoProgress;

[[noreturn]] void Broken(const std::string& what) {
  throw std::runtime_error("benchmark invalid: " + what);
}

std::uint64_t SectorsOf(std::uint64_t bytes) {
  return (bytes + kSector - 1) / kSector;
}

// The records of a directory file's bytes.
std::vector<sw::archive::TDirRecord> RecordsOf(const std::string& directory) {
  std::vector<sw::archive::TDirRecord> records;
  std::array<unsigned char, sw::archive::TDirRecord::Size> stored{};
  for (std::size_t at = 0; at + stored.size() <= directory.size(); at += stored.size()) {
    std::memcpy(stored.data(), directory.data() + at, stored.size());
    records.push_back(sw::archive::TDirRecord::Decode(stored));
  }
  return records;
}

// Where a file of an import that may grow the archive goes, as a plain program works it out:
// into its slot when it fits; a larger one grows its slot where its entry is the data file's
// last, else goes to the data file's end, after the one before.
struct GrownPlace {
  const GeneratedEntry* entry = nullptr;
  std::string source;
  std::uint64_t start = 0;    // sectors
  std::uint64_t sectors = 0;  // of the slot it is written into
  bool moved = false;
};

class JobBench {
 public:
  JobBench(const GeneratedArchive& archive, const std::filesystem::path& scratch, bool sparse)
      : archive_(archive),
        sparse_(sparse),
        dirBackup_(sw::jobs::DirBackupFileOfArchive(archive.img)),
        backupFolder_(sw::jobs::BackupFolderOfArchive(archive.img)),
        rawFolder_((scratch / "raw_img").string()),
        rawDirBackup_((scratch / "raw.dirbak").string()),
        wholeCopy_((scratch / "copy.img").string()),
        folder_(scratch.string()),
        rebuilt_((scratch / "rebuilt.img").string()),
        begunDir_(raw::ReadAll(archive.dir)) {
    for (const GeneratedEntry& e : archive.entries) {
      byName_.emplace(e.name, &e);
    }
  }

  void Warm(std::size_t count) {
    if (!sparse_) {
      raw::ReadWhole(archive_.img, raw::CopyBufferSize);
    }
    raw::ReadWhole(archive_.dir, raw::CopyBufferSize);
    for (const std::string& name : archive_.Selection(count)) {
      raw::ReadWhole(Replacement(name), raw::CopyBufferSize);
    }
    for (const bool durable : {false, true}) {
      OursImport(count, true, durable);
      OursRestore(count, true, durable);
      RawImport(count, true, durable);
      RawRestore(count, true, durable);
      if (!sparse_) {
        WholeCopy(durable);
      }
    }
    if (!archive_.largerSelection.empty()) {
      for (const std::string& name : archive_.largerSelection) {
        raw::ReadWhole(LargerFile(name), raw::CopyBufferSize);
      }
      OursGrownImport(true);
      OursGrownRestore(true);
      RawGrownImport(true);
      if (!sparse_) {
        Rebuild(true);
      }
    }
  }

  double OursImport(std::size_t count, bool check, bool durable) {
    sw::jobs::ImportInputs inputs{archive_.img, true, archive_.replacementFolder,
                                  archive_.Selection(count)};
    inputs.disk = &Disk(durable);
    sw::jobs::RunRecord record;
    NoProgress progress;
    const double seconds = TimeOnce([&] { sw::jobs::RunImport(inputs, record, progress); });
    ExpectReplaced(record, count);
    if (check) {
      ExpectHeads(inputs.selectedNames, true);
    }
    return seconds;
  }

  // With backup on and growing: the files of the larger folder, durably on the host's disk.
  double OursGrownImport(bool check) {
    sw::jobs::ImportInputs inputs{archive_.img, true, archive_.largerFolder,
                                  archive_.largerSelection};
    inputs.grow = true;
    sw::jobs::RunRecord record;
    NoProgress progress;
    const double seconds = TimeOnce([&] { sw::jobs::RunImport(inputs, record, progress); });
    ExpectReplaced(record, inputs.selectedNames.size());
    if (check) {
      ExpectGrown();
    }
    return seconds;
  }

  // The job's restore, which also puts the directory back and cuts the data file back.
  double OursGrownRestore(bool check) {
    const double seconds = OursRestore(archive_.largerSelection.size(), check, true);
    if (check) {
      ExpectAsBegun();
    }
    return seconds;
  }

  // The grown import's raw work, made durable alike, then undone untimed.
  double RawGrownImport(bool check) {
    const double seconds = TimeOnce([&] { DurableRawGrownImport(); });
    if (check) {
      ExpectGrown();
    }
    UndoRawGrownImport();
    if (check) {
      ExpectAsBegun();
    }
    return seconds;
  }

  // The whole data file written anew with the larger folder's files in their entries' places
  // and synced, then named over the old one, and its directory written, synced and named over
  // the old one. The old files are kept under other names and put back, untimed.
  double Rebuild(bool check) {
    std::unordered_map<std::string, std::string> replacements;
    for (const std::string& name : archive_.largerSelection) {
      replacements.emplace(name, LargerFile(name));
    }
    const std::string keptImg = archive_.img + ".kept";
    const std::string keptDir = archive_.dir + ".kept";
    std::filesystem::create_hard_link(archive_.img, keptImg);
    std::filesystem::create_hard_link(archive_.dir, keptDir);
    const double seconds = TimeOnce([&] {
      const std::string directory =
          raw::Rebuild(archive_.img, raw::ReadAll(archive_.dir), replacements, rebuilt_);
      raw::SyncFile(rebuilt_);
      raw::Rename(rebuilt_, archive_.img);
      raw::UnnamedFile newDirectory(folder_);
      newDirectory.Write(directory);
      raw::SyncAll({&newDirectory});
      raw::LinkOver(newDirectory, archive_.dir);
      raw::SyncFolder(folder_);
    });
    if (check) {
      for (const sw::archive::TDirRecord& record : RecordsOf(raw::ReadAll(archive_.dir))) {
        const auto found = replacements.find(std::string(record.NameAsRead()));
        if (found == replacements.end()) {
          continue;
        }
        const GeneratedEntry& e = *byName_.at(found->first);
        GeneratedEntry placed = e;
        placed.start = record.start;
        if (record.length != SectorsOf(e.largerBytes) ||
            SlotHead(archive_, placed) != ReplacementHead(e)) {
          Broken("the rebuilt data file does not hold " + found->first + " where it points");
        }
      }
    }
    raw::Rename(keptImg, archive_.img);
    raw::Rename(keptDir, archive_.dir);
    raw::SyncFolder(folder_);
    if (check) {
      ExpectAsBegun();
    }
    return seconds;
  }

  double OursRestore(std::size_t count, bool check, bool durable) {
    sw::jobs::RunRecord record;
    NoProgress progress;
    const double seconds = TimeOnce([&] {
      // Taking the inputs lists the backup folder: part of the job.
      const sw::jobs::RestoreInputs inputs =
          sw::jobs::TakeRestoreInputs(dirBackup_, archive_.img, Disk(durable));
      sw::jobs::RunRestore(inputs, record, progress);
    });
    if (record.ReplacedCount != static_cast<int>(count) || record.ErrorCount != 0 ||
        std::filesystem::exists(backupFolder_) || std::filesystem::exists(dirBackup_)) {
      Broken("the restore wrote back " + std::to_string(record.ReplacedCount) + " of " +
             std::to_string(count) + " files");
    }
    if (check) {
      ExpectHeads(archive_.Selection(count), false);
    }
    return seconds;
  }

  double RawImport(std::size_t count, bool check, bool durable) {
    const std::vector<std::string> names = archive_.Selection(count);
    if (durable) {
      const double seconds = TimeOnce([&] { DurableRawImport(names); });
      if (check) {
        ExpectHeads(names, true);
      }
      return seconds;
    }
    const double seconds = TimeOnce([&] {
      ::mkdir(rawFolder_.c_str(), 0777);
      sw::platform::Sha256 dirHash;
      raw::CopyWhole(archive_.dir, rawDirBackup_, &dirHash);
      std::string record = RecordHead(dirHash.Finish());
      const raw::FoundByName found = raw::FindAllNamed(archive_.dir, SetOf(names), kReadBuffer);
      raw::DataFile data(archive_.img);
      for (const std::string& name : names) {
        const raw::FoundRecord slot = SlotOf(found, name);
        sw::platform::Sha256 hash;
        raw::CopyOutToNewFile(archive_.img, slot.start * kSector, slot.length * kSector,
                              rawFolder_ + "/" + name, &hash);
        record += RecordLine(name, slot, hash.Finish());
        data.CopyIn(Replacement(name), slot.start * kSector);
      }
      raw::WriteNewFile(RawRecord(), record);
    });
    if (check) {
      ExpectHeads(names, true);
    }
    return seconds;
  }

  double RawRestore(std::size_t count, bool check, bool durable) {
    if (durable) {
      const double seconds = TimeOnce([&] { DurableRawRestore(); });
      if (check) {
        ExpectHeads(archive_.Selection(count), false);
      }
      return seconds;
    }
    const double seconds = TimeOnce([&] {
      raw::ReadWhole(RawRecord(), raw::CopyBufferSize);
      const std::vector<std::string> names = CopiesIn(rawFolder_);
      const raw::FoundByName found = raw::FindAllNamed(archive_.dir, SetOf(names), kReadBuffer);
      {
        raw::DataFile data(archive_.img);
        for (const std::string& name : names) {
          const std::string source = rawFolder_ + "/" + name;
          // Only a copy whose bytes are the ones kept is written back.
          (void)raw::HashWhole(source);
          data.CopyIn(source, SlotOf(found, name).start * kSector);
        }
      }
      for (const std::string& name : names) {
        raw::Unlink(rawFolder_ + "/" + name);
      }
      raw::Unlink(rawDirBackup_);
      raw::Unlink(RawRecord());
      ::rmdir(rawFolder_.c_str());
    });
    if (check) {
      ExpectHeads(archive_.Selection(count), false);
    }
    return seconds;
  }

  double WholeCopy(bool durable) {
    const double seconds = TimeOnce([&] {
      raw::CopyWhole(archive_.img, wholeCopy_);
      if (durable) {
        raw::SyncFile(wholeCopy_);
      }
    });
    raw::Unlink(wholeCopy_);
    return seconds;
  }

 private:
  // Copies staged unnamed, hashed on the way, and synced as one barrier with the directory
  // backup and a record of the copies; the record named first and its folder synced, then the
  // directory backup, then the copies' names, their folder synced, and only then the slots,
  // the data file synced once at the end.
  void DurableRawImport(const std::vector<std::string>& names) {
    ::mkdir(rawFolder_.c_str(), 0777);
    const std::string scratch = std::filesystem::path(rawDirBackup_).parent_path().string();
    raw::UnnamedFile dirBackup(scratch);
    sw::platform::Sha256 dirHash;
    dirBackup.CopyFrom(archive_.dir, 0, std::filesystem::file_size(archive_.dir), &dirHash);
    std::string record = RecordHead(dirHash.Finish());
    const raw::FoundByName found = raw::FindAllNamed(archive_.dir, SetOf(names), kReadBuffer);
    std::vector<raw::UnnamedFile> copies;
    copies.reserve(names.size());
    for (const std::string& name : names) {
      const raw::FoundRecord slot = SlotOf(found, name);
      copies.emplace_back(rawFolder_);
      sw::platform::Sha256 hash;
      copies.back().CopyFrom(archive_.img, slot.start * kSector, slot.length * kSector, &hash);
      record += RecordLine(name, slot, hash.Finish());
    }
    raw::UnnamedFile recordFile(rawFolder_);
    recordFile.Write(record);
    std::vector<const raw::UnnamedFile*> barrier;
    barrier.reserve(copies.size() + 2);
    for (const raw::UnnamedFile& copy : copies) {
      barrier.push_back(&copy);
    }
    barrier.insert(barrier.end(), {&recordFile, &dirBackup});
    raw::SyncAll(barrier);
    raw::LinkOver(recordFile, RawRecord());
    raw::SyncFolder(rawFolder_);
    raw::LinkOver(dirBackup, rawDirBackup_);
    raw::SyncFolder(scratch);
    for (std::size_t i = 0; i < copies.size(); ++i) {
      copies[i].LinkAs(rawFolder_ + "/" + names[i]);
    }
    raw::SyncFolder(rawFolder_);
    raw::DataFile data(archive_.img);
    for (const std::string& name : names) {
      data.CopyIn(Replacement(name), SlotOf(found, name).start * kSector);
    }
    data.Sync();
  }

  // As the import that grows the archive: the new directory staged beside the old one and
  // synced with the copies (none for a moved entry, whose old slot stays as it is), the
  // directory backup and the record, which lists the new directory; named as above; then the
  // slots and the data file's new end written, the data file synced, and only then the new
  // directory named over the old one and its folder synced. Fewer copies than one barrier
  // takes.
  void DurableRawGrownImport() {
    const std::vector<GrownPlace> places = PlaceGrown();
    ::mkdir(rawFolder_.c_str(), 0777);
    // The directory read once: its backup, its hash and the new directory are made of it.
    const std::string begun = raw::ReadAll(archive_.dir);
    raw::UnnamedFile dirBackup(folder_);
    dirBackup.Write(begun);
    sw::platform::Sha256 dirHash;
    dirHash.Update(begun.data(), begun.size());
    std::string record = RecordHead(dirHash.Finish());
    raw::UnnamedFile grown(folder_);
    {
      const std::string directory = GrownDirectory(begun, places);
      grown.Write(directory);
      sw::platform::Sha256 hash;
      hash.Update(directory.data(), directory.size());
      record += "neu " + std::to_string(directory.size()) + " " +
                sw::platform::HexOf(hash.Finish()) + " " + std::to_string(GrownDataBytes(places)) +
                "\n";
    }
    std::vector<raw::UnnamedFile> copies;
    std::vector<std::string> copyNames;
    copies.reserve(places.size());
    const raw::FoundByName found = raw::FindAllNamedIn(begun, SetOf(archive_.largerSelection));
    for (const GrownPlace& place : places) {
      if (place.moved) {
        continue;
      }
      const std::string& name = place.entry->name;
      const raw::FoundRecord slot = SlotOf(found, name);
      copies.emplace_back(rawFolder_);
      sw::platform::Sha256 hash;
      copies.back().CopyFrom(archive_.img, slot.start * kSector, slot.length * kSector, &hash);
      record += RecordLine(name, slot, hash.Finish());
      copyNames.push_back(name);
    }
    raw::UnnamedFile recordFile(rawFolder_);
    recordFile.Write(record);
    std::vector<const raw::UnnamedFile*> barrier;
    barrier.reserve(copies.size() + 3);
    for (const raw::UnnamedFile& copy : copies) {
      barrier.push_back(&copy);
    }
    barrier.insert(barrier.end(), {&recordFile, &dirBackup, &grown});
    raw::SyncAll(barrier);
    raw::LinkOver(recordFile, RawRecord());
    raw::SyncFolder(rawFolder_);
    raw::LinkOver(dirBackup, rawDirBackup_);
    raw::SyncFolder(folder_);
    for (std::size_t i = 0; i < copies.size(); ++i) {
      copies[i].LinkAs(rawFolder_ + "/" + copyNames[i]);
    }
    raw::SyncFolder(rawFolder_);
    raw::DataFile data(archive_.img);
    for (const GrownPlace& place : places) {
      if (place.sectors == place.entry->length) {
        data.CopyIn(place.source, place.start * kSector);
      } else {
        data.CopyInPadded(place.source, place.start * kSector, place.sectors * kSector);
      }
    }
    data.Sync();
    raw::LinkOver(grown, archive_.dir);
    raw::SyncFolder(folder_);
  }

  // The copies written back, the data file cut back, the directory backup named over the
  // directory, the set's files gone, all synced, as the job's restore leaves the disk.
  void UndoRawGrownImport() {
    for (const std::string& name : CopiesIn(rawFolder_)) {
      raw::CopyInAt(rawFolder_ + "/" + name, archive_.img, byName_.at(name)->start * kSector);
      raw::Unlink(rawFolder_ + "/" + name);
    }
    std::filesystem::resize_file(archive_.img, archive_.DataBytes());
    raw::SyncFile(archive_.img);
    raw::Rename(rawDirBackup_, archive_.dir);
    raw::Unlink(RawRecord());
    raw::SyncFolder(rawFolder_);
    ::rmdir(rawFolder_.c_str());
    raw::SyncFolder(folder_);
  }

  std::vector<GrownPlace> PlaceGrown() const {
    const std::uint64_t dataSectors = archive_.DataBytes() / kSector;
    std::vector<GrownPlace> places;
    std::uint64_t tail = dataSectors;
    for (const std::string& name : archive_.largerSelection) {
      const GeneratedEntry& e = *byName_.at(name);
      GrownPlace place{&e, LargerFile(name), e.start, e.length, false};
      const std::uint64_t sectors = SectorsOf(std::filesystem::file_size(place.source));
      if (sectors > e.length) {
        place.sectors = sectors;
        place.moved = e.start + e.length != dataSectors;
        if (!place.moved) {
          tail = e.start + sectors;
        }
      }
      places.push_back(place);
    }
    // The one that grows in place first: the others go past its new end.
    for (GrownPlace& place : places) {
      if (place.moved) {
        place.start = tail;
        tail += place.sectors;
      }
    }
    return places;
  }

  static std::uint64_t GrownDataBytes(const std::vector<GrownPlace>& places) {
    std::uint64_t sectors = 0;
    for (const GrownPlace& place : places) {
      sectors = std::max(sectors, place.start + place.sectors);
    }
    return sectors * kSector;
  }

  // directory with the places' records: a moved one between a guard at its old slot and a
  // guard of no length at its new end, numbered from 1 in directory order, its name field as
  // it was.
  std::string GrownDirectory(const std::string& directory,
                             const std::vector<GrownPlace>& places) const {
    using sw::archive::TDirRecord;
    std::unordered_map<std::size_t, const GrownPlace*> byRecord;
    for (const GrownPlace& place : places) {
      byRecord.emplace(static_cast<std::size_t>(place.entry - archive_.entries.data()), &place);
    }
    std::string grown;
    grown.reserve(directory.size() + 2 * places.size() * TDirRecord::Size);
    const auto put = [&](const TDirRecord& record) {
      const auto bytes = record.Encode();
      grown.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    std::uint64_t guard = 1;
    const std::vector<TDirRecord> records = RecordsOf(directory);
    for (std::size_t i = 0; i < records.size(); ++i) {
      const auto found = byRecord.find(i);
      if (found == byRecord.end()) {
        put(records[i]);
        continue;
      }
      const GrownPlace& place = *found->second;
      TDirRecord record = records[i];
      record.start = static_cast<std::uint32_t>(place.start);
      record.length = static_cast<std::uint32_t>(place.sectors);
      if (!place.moved) {
        put(record);
        continue;
      }
      put(TDirRecord::Of(records[i].start, records[i].length, sw::jobs::GuardName(guard)));
      put(record);
      put(TDirRecord::Of(record.start + record.length, 0, sw::jobs::GuardName(guard + 1)));
      guard += 2;
    }
    return grown;
  }

  // The slots written back and synced before any copy goes; the copies' deletions synced
  // before the directory backup goes.
  void DurableRawRestore() {
    raw::ReadWhole(RawRecord(), raw::CopyBufferSize);
    const std::vector<std::string> names = CopiesIn(rawFolder_);
    const raw::FoundByName found = raw::FindAllNamed(archive_.dir, SetOf(names), kReadBuffer);
    {
      raw::DataFile data(archive_.img);
      for (const std::string& name : names) {
        (void)raw::HashWhole(rawFolder_ + "/" + name);
        data.CopyIn(rawFolder_ + "/" + name, SlotOf(found, name).start * kSector);
      }
      data.Sync();
    }
    for (const std::string& name : names) {
      raw::Unlink(rawFolder_ + "/" + name);
    }
    raw::SyncFolder(rawFolder_);
    raw::Unlink(rawDirBackup_);
    raw::SyncFolder(std::filesystem::path(rawDirBackup_).parent_path().string());
    raw::Unlink(RawRecord());
    raw::SyncFolder(rawFolder_);
    ::rmdir(rawFolder_.c_str());
  }

  std::string RawRecord() const { return rawFolder_ + "/record.txt"; }
  std::string LargerFile(const std::string& name) const {
    return archive_.largerFolder + "/" + name;
  }
  // The lines of a record of the set, written with plain means.
  std::string RecordHead(const sw::platform::Sha256Digest& dirHash) const {
    return "verzeichnis " + std::to_string(std::filesystem::file_size(archive_.dir)) + " " +
           sw::platform::HexOf(dirHash) + "\ndaten " +
           std::to_string(std::filesystem::file_size(archive_.img)) + "\n";
  }
  static std::string RecordLine(const std::string& name, const raw::FoundRecord& slot,
                                const sw::platform::Sha256Digest& hash) {
    return "kopie " + name + " " + std::to_string(std::uint64_t{slot.length} * kSector) + " " +
           sw::platform::HexOf(hash) + " " + std::to_string(slot.start) + ":" +
           std::to_string(slot.length) + "\n";
  }
  static std::unordered_set<std::string> SetOf(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
  }
  // The one record of name that the least work found: the generated names it imports stand
  // once in the directory, and where the generator put them.
  raw::FoundRecord SlotOf(const raw::FoundByName& found, const std::string& name) const {
    const auto records = found.find(name);
    const GeneratedEntry& e = *byName_.at(name);
    if (records == found.end() || records->second.size() != 1 ||
        records->second.front().start != e.start || records->second.front().length != e.length) {
      Broken("the one pass did not find the record of " + name);
    }
    return records->second.front();
  }
  // The copies in a raw set's folder, without its record.
  std::vector<std::string> CopiesIn(const std::string& folder) const {
    std::vector<std::string> names = ListNames(folder);
    std::erase_if(names, [&](const std::string& name) { return !byName_.contains(name); });
    return names;
  }

  // The jobs' disk: the host's own, or the host's without its sync barriers.
  sw::platform::Disk& Disk(bool durable) { return durable ? sw::platform::HostDisk() : unsynced_; }

  std::string Replacement(const std::string& name) const {
    return archive_.replacementFolder + "/" + name;
  }

  static std::vector<std::string> ListNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) {
      Broken("no folder " + folder);
    }
    while (const dirent* entry = ::readdir(d)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") {
        names.push_back(name);
      }
    }
    ::closedir(d);
    return names;
  }

  static void ExpectReplaced(const sw::jobs::RunRecord& record, std::size_t count) {
    if (record.ReplacedCount == static_cast<int>(count) && record.ErrorCount == 0) {
      return;
    }
    std::string refused;
    for (const auto& outcome : record.Outcomes) {
      if (!outcome.Done()) {
        refused += "; " + outcome.name + ": " + outcome.detail;
      }
    }
    Broken("the import replaced " + std::to_string(record.ReplacedCount) + " of " +
           std::to_string(count) + " files" + refused);
  }

  // The archive as the grown import leaves it: each larger file's record points past the data
  // file's old end (or, grown in place, ends past it), every slot written holds its file, a
  // moved entry's old slot is as it was, and the directory and the data file's length are
  // those of the raw work.
  void ExpectGrown() const {
    const std::uint64_t oldEnd = archive_.DataBytes();
    std::size_t larger = 0;
    for (const sw::archive::TDirRecord& record : RecordsOf(raw::ReadAll(archive_.dir))) {
      const auto found = byName_.find(std::string(record.NameAsRead()));
      if (found == byName_.end() || record.length == 0) {
        continue;
      }
      const GeneratedEntry& e = *found->second;
      if (e.largerBytes <= e.length * kSector) {
        continue;
      }
      ++larger;
      GeneratedEntry placed = e;
      placed.start = record.start;
      if ((record.ByteStart() < oldEnd && record.start != e.start) ||
          record.ByteStart() + record.SlotBytes() <= oldEnd ||
          record.length != SectorsOf(e.largerBytes)) {
        Broken("the record of " + e.name + " does not point past the data file's old end");
      }
      if (SlotHead(archive_, placed) != ReplacementHead(e) ||
          (record.start != e.start && SlotHead(archive_, e) != OriginalHead(e))) {
        Broken("the grown slot of " + e.name + " is not as written");
      }
    }
    if (larger != kLargerFiles) {
      Broken(std::to_string(larger) + " entries grew, not " + std::to_string(kLargerFiles));
    }
    std::vector<std::string> fitting;
    for (const std::string& name : archive_.largerSelection) {
      const GeneratedEntry& e = *byName_.at(name);
      if (e.largerBytes <= e.length * kSector) {
        fitting.push_back(name);
      }
    }
    ExpectHeads(fitting, true);
    const std::vector<GrownPlace> places = PlaceGrown();
    if (raw::ReadAll(archive_.dir) != GrownDirectory(begunDir_, places) ||
        std::filesystem::file_size(archive_.img) != GrownDataBytes(places)) {
      Broken("the grown archive is not the one the raw work makes");
    }
  }

  // The directory and the data file's length as generated, and no slot replaced.
  void ExpectAsBegun() const {
    if (raw::ReadAll(archive_.dir) != begunDir_ ||
        std::filesystem::file_size(archive_.img) != archive_.DataBytes()) {
      Broken("the archive is not as it began");
    }
    ExpectHeads(archive_.largerSelection, false);
  }

  // The slots of names hold the replacements' heads, or the original ones again.
  void ExpectHeads(const std::vector<std::string>& names, bool replaced) const {
    for (const std::string& name : names) {
      const GeneratedEntry& e = *byName_.at(name);
      if (SlotHead(archive_, e) != (replaced ? ReplacementHead(e) : OriginalHead(e))) {
        Broken("the slot of " + name + " does not hold what was written into it");
      }
    }
  }

  const GeneratedArchive& archive_;
  bool sparse_;  // the data file is sparse: no whole copies or rebuilds of it
  std::string dirBackup_;
  std::string backupFolder_;
  std::string rawFolder_;
  std::string rawDirBackup_;
  std::string wholeCopy_;
  std::string folder_;    // the archive's, and the raw directory backup's
  std::string rebuilt_;   // the data file a rebuild writes
  std::string begunDir_;  // the directory's bytes as generated
  std::unordered_map<std::string, const GeneratedEntry*> byName_;
  UnsyncedDisk unsynced_;
};

void Run(const BenchOptions& options) {
  ScratchFolder scratch(options.scratchParent);
  std::size_t most = 0;
  for (const std::size_t count : options.importCounts) {
    most = std::max(most, count);
  }
  GeneratorOptions generator;
  generator.entryCount = options.entries;
  generator.replacementCount = most;
  if (options.sparse) {
    // Slots short enough that the data file of this many entries ends within 3.5 GiB.
    generator.sparseData = true;
    generator.maxSlotSectors = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(
        (std::uint64_t{7} << 29U) / kSector / std::max<std::size_t>(options.entries, 1), 1, 400));
  }
  const bool grows = std::find(options.importCounts.begin(), options.importCounts.end(),
                               kGrownFiles) != options.importCounts.end();
  if (grows) {
    generator.largerOf = kGrownFiles;
    generator.largerCount = kLargerFiles;
  }
  const GeneratedArchive archive = GenerateArchive(scratch.Path(), generator);
  std::printf("archive: %zu entries, %.1f MiB data file; warm page cache\n", archive.entries.size(),
              static_cast<double>(archive.DataBytes()) / (1 << 20));

  JobBench bench(archive, scratch.Path(), options.sparse);
  bench.Warm(most);

  for (const std::size_t count : options.importCounts) {
    // Times by [durable][ours or raw].
    std::vector<double> import[2][2], restore[2][2], wholeCopy[2];
    const int repetitions = RepetitionsFor(count, 5000, options.repetitions);
    for (int rep = 0; rep < repetitions; ++rep) {
      const bool check = rep == 0;
      for (const bool durable : {true, false}) {
        const int d = durable ? 1 : 0;
        // Alternating which goes first, so that neither always finds the other's dirty pages.
        auto ours = [&] {
          import[d][0].push_back(bench.OursImport(count, check, durable));
          restore[d][0].push_back(bench.OursRestore(count, check, durable));
        };
        auto raw = [&] {
          import[d][1].push_back(bench.RawImport(count, check, durable));
          restore[d][1].push_back(bench.RawRestore(count, check, durable));
        };
        if (rep % 2 == 0) {
          ours();
          raw();
        } else {
          raw();
          ours();
        }
        // Among the imports, so that both meet the same load; fewer, as each takes long.
        if (rep < options.repetitions && !options.sparse) {
          wholeCopy[d].push_back(bench.WholeCopy(durable));
        }
      }
    }
    const std::string files = std::to_string(count) + (count == 1 ? " file" : " files") + " into " +
                              std::to_string(archive.entries.size()) + " records";
    const std::string import_ = "import of " + files + ", backup on";
    ReportRatio(import_, "least work, made durable alike", Median(import[1][0]),
                Median(import[1][1]), count >= 100 ? 1.3 : 0);
    ReportRatio(import_, "least work without any sync", Median(import[1][0]), Median(import[0][1]),
                0);
    ReportRatio(import_ + ", no sync", "least work without any sync", Median(import[0][0]),
                Median(import[0][1]), 0);
    if (!options.sparse) {
      ReportRatio(import_, "copying the whole data file, synced", Median(import[1][0]),
                  Median(wholeCopy[1]), count == 100 ? 0.05 : 0);
    }
    if (count >= 100 || count == most) {
      const std::string restore_ = "restore of " + files;
      ReportRatio(restore_, "least work, made durable alike", Median(restore[1][0]),
                  Median(restore[1][1]), 1.3);
      ReportRatio(restore_, "least work without any sync", Median(restore[1][0]),
                  Median(restore[0][1]), 0);
      ReportRatio(restore_ + ", no sync", "least work without any sync", Median(restore[0][0]),
                  Median(restore[0][1]), 0);
    }
  }

  if (grows) {
    std::vector<double> ours, raw, rebuild;
    const int repetitions = RepetitionsFor(kGrownFiles, 5000, options.repetitions);
    for (int rep = 0; rep < repetitions; ++rep) {
      const bool check = rep == 0;
      auto oursOnce = [&] {
        ours.push_back(bench.OursGrownImport(check));
        bench.OursGrownRestore(check);
      };
      if (rep % 2 == 0) {
        oursOnce();
        raw.push_back(bench.RawGrownImport(check));
      } else {
        raw.push_back(bench.RawGrownImport(check));
        oursOnce();
      }
      if (rep < options.repetitions && !options.sparse) {
        rebuild.push_back(bench.Rebuild(check));
      }
    }
    const std::string grown = "import of " + std::to_string(kGrownFiles) + " files into " +
                              std::to_string(archive.entries.size()) + " records, " +
                              std::to_string(kLargerFiles) + " of them larger than their slot";
    ReportRatio(grown, "least work, made durable alike", Median(ours), Median(raw), 1.3);
    if (!options.sparse) {
      ReportRatio(grown, "rebuilding the data file, synced", Median(ours), Median(rebuild), 0.1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Run(ParseBenchOptions(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
