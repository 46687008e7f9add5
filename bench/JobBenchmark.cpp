// Whole import and restore jobs on a game-size archive, each beside the raw file work it cannot
// do without, measured in the same run, with plain read()/write() and the job's copy buffer:
// for an import the directory copied once to a directory backup file, then per file the same
// number of full directory reads, the slot copied out to a new file and the file copied into
// its slot, the directory and every copy hashed (SHA-256, the same library) on the way, and a
// record of the copies written; for a restore the directory backup file deleted, the record
// read, then per file a directory read, the copy hashed, written back into its slot and
// deleted, and the record deleted. The imports are also set beside copying the
// whole data file once. The jobs run durably on the host's disk, beside raw work that makes the
// same bytes durable with barriers of the same kind at the same points (bench/DurableRawWork);
// both also run without any sync (the jobs on the host's disk less its barriers), so that the
// price of durability and the cost of the jobs' own work each stay visible.
//
// Every import is undone by a restore before the next one, so that each repetition finds the
// archive, the backup folder and the page cache as the one before did. All files are warm:
// everything is read once before the first measurement, ours and the baselines alike.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/DirRecord.h"
#include "bench/ArchiveGenerator.h"
#include "bench/BenchOptions.h"
#include "bench/DurableRawWork.h"
#include "bench/RawWork.h"
#include "bench/Report.h"
#include "bench/ScratchFolder.h"
#include "bench/UnsyncedDisk.h"
#include "jobs/BackupSet.h"
#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"
#include "platform/BufferedReader.h"
#include "platform/Disk.h"
#include "platform/Sha256.h"

namespace {

using namespace sw::bench;

constexpr std::uint64_t kSector = sw::archive::SectorSize;
// Full reads of the directory per imported file, as the import job makes them with backup on:
// the scan of the backup copy's extraction and the scan of the replacement. The restore scans
// once per file.
constexpr int kImportDirectoryReads = 2;
constexpr int kRestoreDirectoryReads = 1;
// As many unnamed copies as the import keeps open before a barrier.
constexpr std::size_t kCopiesPerBarrier = 256;

using sw::jobs::NoProgress;

[[noreturn]] void Broken(const std::string& what) {
  throw std::runtime_error("benchmark invalid: " + what);
}

class JobBench {
 public:
  JobBench(const GeneratedArchive& archive, const std::filesystem::path& scratch)
      : archive_(archive),
        dirBackup_(sw::jobs::DirBackupFileOfArchive(archive.img)),
        backupFolder_(sw::jobs::BackupFolderOfArchive(archive.img)),
        rawFolder_((scratch / "raw_img").string()),
        rawDirBackup_((scratch / "raw.dirbak").string()),
        wholeCopy_((scratch / "copy.img").string()) {
    for (const GeneratedEntry& e : archive.entries) {
      byName_.emplace(e.name, &e);
    }
  }

  void Warm(std::size_t count) {
    raw::ReadWhole(archive_.img, raw::CopyBufferSize);
    raw::ReadWhole(archive_.dir, raw::CopyBufferSize);
    for (const std::string& name : archive_.Selection(count)) {
      raw::ReadWhole(Replacement(name), raw::CopyBufferSize);
    }
    for (const bool durable : {false, true}) {
      OursImport(count, true, durable);
      OursRestore(count, true, durable);
      RawImport(count, true, durable);
      RawRestore(count, true, durable);
      WholeCopy(durable);
    }
  }

  double OursImport(std::size_t count, bool check, bool durable) {
    sw::jobs::ImportInputs inputs{archive_.img, true, archive_.replacementFolder,
                                  archive_.Selection(count)};
    inputs.disk = &Disk(durable);
    sw::jobs::RunRecord record;
    NoProgress progress;
    const double seconds = TimeOnce([&] { sw::jobs::RunImport(inputs, record, progress); });
    if (record.ReplacedCount != static_cast<int>(count) || record.ErrorCount != 0) {
      std::string refused;
      for (const auto& outcome : record.Outcomes) {
        if (!outcome.Done()) {
          refused += "; " + outcome.name + ": " + outcome.detail;
        }
      }
      Broken("the import replaced " + std::to_string(record.ReplacedCount) + " of " +
             std::to_string(count) + " files" + refused);
    }
    if (check) {
      ExpectHeads(inputs.selectedNames, true);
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
      for (const std::string& name : names) {
        const GeneratedEntry& e = *byName_.at(name);
        for (int i = 0; i < kImportDirectoryReads; ++i) {
          raw::ReadWhole(archive_.dir, sw::platform::BufferedReader::DefaultBufferSize);
        }
        sw::platform::Sha256 hash;
        raw::CopyOutToNewFile(archive_.img, e.start * kSector, e.length * kSector,
                              rawFolder_ + "/" + name, &hash);
        record += RecordLine(e, hash.Finish());
        raw::CopyInAt(Replacement(name), archive_.img, e.start * kSector);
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
      raw::Unlink(rawDirBackup_);
      raw::ReadWhole(RawRecord(), raw::CopyBufferSize);
      for (const std::string& name : CopiesIn(rawFolder_)) {
        const GeneratedEntry& e = *byName_.at(name);
        for (int i = 0; i < kRestoreDirectoryReads; ++i) {
          raw::ReadWhole(archive_.dir, sw::platform::BufferedReader::DefaultBufferSize);
        }
        const std::string source = rawFolder_ + "/" + name;
        // Only a copy whose bytes are the ones kept is written back.
        (void)raw::HashWhole(source);
        raw::CopyInAt(source, archive_.img, e.start * kSector);
        raw::Unlink(source);
      }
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
  // directory backup, then the copies' names, their folder synced, and only then the slots.
  void DurableRawImport(const std::vector<std::string>& names) {
    ::mkdir(rawFolder_.c_str(), 0777);
    const std::string scratch = std::filesystem::path(rawDirBackup_).parent_path().string();
    std::optional<raw::UnnamedFile> dirBackup(std::in_place, scratch);
    sw::platform::Sha256 dirHash;
    dirBackup->CopyFrom(archive_.dir, 0, std::filesystem::file_size(archive_.dir), &dirHash);
    std::string record = RecordHead(dirHash.Finish());
    for (std::size_t next = 0; next < names.size() || dirBackup;) {
      std::vector<raw::UnnamedFile> batch;
      std::vector<const raw::UnnamedFile*> barrier;
      batch.reserve(kCopiesPerBarrier);
      for (; next < names.size() && batch.size() < kCopiesPerBarrier; ++next) {
        const GeneratedEntry& e = *byName_.at(names[next]);
        raw::ReadWhole(archive_.dir, sw::platform::BufferedReader::DefaultBufferSize);
        batch.emplace_back(rawFolder_);
        sw::platform::Sha256 hash;
        batch.back().CopyFrom(archive_.img, e.start * kSector, e.length * kSector, &hash);
        record += RecordLine(e, hash.Finish());
      }
      raw::UnnamedFile recordFile(rawFolder_);
      recordFile.Write(record);
      barrier.reserve(batch.size() + 2);
      for (const raw::UnnamedFile& file : batch) {
        barrier.push_back(&file);
      }
      barrier.push_back(&recordFile);
      if (dirBackup) {
        barrier.push_back(&*dirBackup);
      }
      raw::SyncAll(barrier);
      raw::LinkOver(recordFile, RawRecord());
      raw::SyncFolder(rawFolder_);
      if (dirBackup) {
        raw::LinkOver(*dirBackup, rawDirBackup_);
        raw::SyncFolder(scratch);
        dirBackup.reset();
      }
      for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].LinkAs(rawFolder_ + "/" + names[next - batch.size() + i]);
      }
    }
    raw::SyncFolder(rawFolder_);
    for (const std::string& name : names) {
      const GeneratedEntry& e = *byName_.at(name);
      raw::ReadWhole(archive_.dir, sw::platform::BufferedReader::DefaultBufferSize);
      raw::CopyInAt(Replacement(name), archive_.img, e.start * kSector);
    }
  }

  // The slots written back and synced before any copy goes; the copies' deletions synced
  // before the directory backup goes.
  void DurableRawRestore() {
    raw::ReadWhole(RawRecord(), raw::CopyBufferSize);
    const std::vector<std::string> names = CopiesIn(rawFolder_);
    for (const std::string& name : names) {
      const GeneratedEntry& e = *byName_.at(name);
      raw::ReadWhole(archive_.dir, sw::platform::BufferedReader::DefaultBufferSize);
      (void)raw::HashWhole(rawFolder_ + "/" + name);
      raw::CopyInAt(rawFolder_ + "/" + name, archive_.img, e.start * kSector);
    }
    raw::SyncFile(archive_.img);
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
  // The lines of a record of the set, written with plain means.
  std::string RecordHead(const sw::platform::Sha256Digest& dirHash) const {
    return "verzeichnis " + std::to_string(std::filesystem::file_size(archive_.dir)) + " " +
           sw::platform::HexOf(dirHash) + "\ndaten " +
           std::to_string(std::filesystem::file_size(archive_.img)) + "\n";
  }
  static std::string RecordLine(const GeneratedEntry& e, const sw::platform::Sha256Digest& hash) {
    return "kopie " + e.name + " " + std::to_string(e.length * kSector) + " " +
           sw::platform::HexOf(hash) + " " + std::to_string(e.start) + ":" +
           std::to_string(e.length) + "\n";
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
  std::string dirBackup_;
  std::string backupFolder_;
  std::string rawFolder_;
  std::string rawDirBackup_;
  std::string wholeCopy_;
  std::unordered_map<std::string, const GeneratedEntry*> byName_;
  UnsyncedDisk unsynced_;
};

// Small imports take little time each and are repeated more, so that their median holds.
int RepetitionsFor(std::size_t count, int repetitions) {
  if (repetitions <= 1) {
    return 1;
  }
  return std::max(repetitions, static_cast<int>(std::min<std::size_t>(51, 5000 / count)) | 1);
}

void Run(const BenchOptions& options) {
  ScratchFolder scratch(options.scratchParent);
  std::size_t most = 0;
  for (const std::size_t count : options.importCounts) {
    most = std::max(most, count);
  }
  GeneratorOptions generator;
  generator.entryCount = options.entries;
  generator.replacementCount = most;
  const GeneratedArchive archive = GenerateArchive(scratch.Path(), generator);
  std::printf("archive: %zu entries, %.1f MiB data file; warm page cache\n", archive.entries.size(),
              static_cast<double>(archive.DataBytes()) / (1 << 20));

  JobBench bench(archive, scratch.Path());
  bench.Warm(most);

  for (const std::size_t count : options.importCounts) {
    // Times by [durable][ours or raw].
    std::vector<double> import[2][2], restore[2][2], wholeCopy[2];
    const int repetitions = RepetitionsFor(count, options.repetitions);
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
        if (rep < options.repetitions) {
          wholeCopy[d].push_back(bench.WholeCopy(durable));
        }
      }
    }
    const std::string files = std::to_string(count) + (count == 1 ? " file" : " files");
    const std::string import_ = "import of " + files + ", backup on";
    ReportRatio(import_, "raw work, made durable alike", Median(import[1][0]), Median(import[1][1]),
                count >= 100 ? 1.3 : 0);
    ReportRatio(import_, "raw work without any sync", Median(import[1][0]), Median(import[0][1]),
                0);
    ReportRatio(import_ + ", no sync", "raw work without any sync", Median(import[0][0]),
                Median(import[0][1]), 0);
    ReportRatio(import_, "copying the whole data file, synced", Median(import[1][0]),
                Median(wholeCopy[1]), count == 100 ? 0.05 : 0);
    if (count == most) {
      const std::string restore_ = "restore of " + files;
      ReportRatio(restore_, "raw work, made durable alike", Median(restore[1][0]),
                  Median(restore[1][1]), 1.3);
      ReportRatio(restore_, "raw work without any sync", Median(restore[1][0]),
                  Median(restore[0][1]), 0);
      ReportRatio(restore_ + ", no sync", "raw work without any sync", Median(restore[0][0]),
                  Median(restore[0][1]), 0);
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
