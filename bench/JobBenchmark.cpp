// Whole import and restore jobs on a game-size archive, each beside the raw file work it cannot
// do without, measured in the same run, with plain read()/write() and the job's copy buffer:
// for an import the directory copied once to a directory backup file, then per file the same
// number of full directory reads, the slot copied out to a new file and the file copied into
// its slot; for a restore the directory backup file deleted, then per file a directory read, the
// copy written back into its slot and deleted. The imports are also set beside copying the
// whole data file once. Neither side syncs: the jobs run on the host's disk less its sync
// barriers.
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
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/DirRecord.h"
#include "bench/ArchiveGenerator.h"
#include "bench/BenchOptions.h"
#include "bench/RawWork.h"
#include "bench/Report.h"
#include "bench/ScratchFolder.h"
#include "bench/UnsyncedDisk.h"
#include "jobs/BackupSet.h"
#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"
#include "platform/BufferedReader.h"
#include "platform/Disk.h"

namespace {

using namespace sw::bench;

constexpr std::uint64_t kSector = sw::archive::SectorSize;
// Full reads of the directory per imported file, as the import job makes them with backup on:
// the scan of the backup copy's extraction and the scan of the replacement. The restore scans
// once per file.
constexpr int kImportDirectoryReads = 2;
constexpr int kRestoreDirectoryReads = 1;

class NoProgress : public sw::jobs::ProgressSink {
 public:
  void SetMaximum(int /*maximum*/) override {}
  void SetPosition(int /*position*/) override {}
};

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
    OursImport(count, true);
    OursRestore(count, true);
    RawImport(count, true);
    RawRestore(count, true);
    WholeCopy();
  }

  double OursImport(std::size_t count, bool check) {
    const sw::jobs::ImportInputs inputs{archive_.img, true, archive_.replacementFolder,
                                        archive_.Selection(count)};
    sw::jobs::RunRecord record;
    NoProgress progress;
    const double seconds = TimeOnce([&] { sw::jobs::RunImport(inputs, record, progress); });
    if (record.ReplacedCount != static_cast<int>(count) || record.ErrorCount != 0) {
      std::string refused;
      for (const auto& refusal : record.Refusals) {
        refused += "; " + refusal.name + ": " + refusal.reason;
      }
      Broken("the import replaced " + std::to_string(record.ReplacedCount) + " of " +
             std::to_string(count) + " files" + refused);
    }
    if (check) {
      ExpectHeads(inputs.selectedNames, true);
    }
    return seconds;
  }

  double OursRestore(std::size_t count, bool check) {
    sw::jobs::RunRecord record;
    NoProgress progress;
    const double seconds = TimeOnce([&] {
      // Taking the inputs lists the backup folder: part of the job.
      const sw::jobs::RestoreInputs inputs = sw::jobs::TakeRestoreInputs(dirBackup_, archive_.img);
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

  double RawImport(std::size_t count, bool check) {
    const std::vector<std::string> names = archive_.Selection(count);
    const double seconds = TimeOnce([&] {
      ::mkdir(rawFolder_.c_str(), 0777);
      raw::CopyWhole(archive_.dir, rawDirBackup_);
      for (const std::string& name : names) {
        const GeneratedEntry& e = *byName_.at(name);
        for (int i = 0; i < kImportDirectoryReads; ++i) {
          raw::ReadWhole(archive_.dir, sw::platform::BufferedReader::DefaultBufferSize);
        }
        raw::CopyOutToNewFile(archive_.img, e.start * kSector, e.length * kSector,
                              rawFolder_ + "/" + name);
        raw::CopyInAt(Replacement(name), archive_.img, e.start * kSector);
      }
    });
    if (check) {
      ExpectHeads(names, true);
    }
    return seconds;
  }

  double RawRestore(std::size_t count, bool check) {
    const double seconds = TimeOnce([&] {
      raw::Unlink(rawDirBackup_);
      for (const std::string& name : ListNames(rawFolder_)) {
        const GeneratedEntry& e = *byName_.at(name);
        for (int i = 0; i < kRestoreDirectoryReads; ++i) {
          raw::ReadWhole(archive_.dir, sw::platform::BufferedReader::DefaultBufferSize);
        }
        const std::string source = rawFolder_ + "/" + name;
        raw::CopyInAt(source, archive_.img, e.start * kSector);
        raw::Unlink(source);
      }
      ::rmdir(rawFolder_.c_str());
    });
    if (check) {
      ExpectHeads(archive_.Selection(count), false);
    }
    return seconds;
  }

  double WholeCopy() {
    const double seconds = TimeOnce([&] { raw::CopyWhole(archive_.img, wholeCopy_); });
    raw::Unlink(wholeCopy_);
    return seconds;
  }

 private:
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
};

// Small imports take little time each and are repeated more, so that their median holds.
int RepetitionsFor(std::size_t count, int repetitions) {
  if (repetitions <= 1) {
    return 1;
  }
  return std::max(repetitions, static_cast<int>(std::min<std::size_t>(51, 5000 / count)) | 1);
}

void Run(const BenchOptions& options) {
  UnsyncedDisk unsynced;
  const sw::platform::DiskInstallation installed(unsynced);
  ScratchFolder scratch(options.scratchParent);
  std::size_t most = 0;
  for (const std::size_t count : options.importCounts) {
    most = std::max(most, count);
  }
  GeneratorOptions generator;
  generator.entryCount = options.entries;
  generator.replacementCount = most;
  const GeneratedArchive archive = GenerateArchive(scratch.Path(), generator);
  std::printf("archive: %zu entries, %.1f MiB data file; warm page cache, no fsync\n",
              archive.entries.size(), static_cast<double>(archive.DataBytes()) / (1 << 20));

  JobBench bench(archive, scratch.Path());
  bench.Warm(most);

  for (const std::size_t count : options.importCounts) {
    std::vector<double> oursImport, rawImport, oursRestore, rawRestore, wholeCopy;
    const int repetitions = RepetitionsFor(count, options.repetitions);
    for (int rep = 0; rep < repetitions; ++rep) {
      const bool check = rep == 0;
      // Alternating which goes first, so that neither always finds the other's dirty pages.
      auto ours = [&] {
        oursImport.push_back(bench.OursImport(count, check));
        oursRestore.push_back(bench.OursRestore(count, check));
      };
      auto raw = [&] {
        rawImport.push_back(bench.RawImport(count, check));
        rawRestore.push_back(bench.RawRestore(count, check));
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
        wholeCopy.push_back(bench.WholeCopy());
      }
    }
    const std::string files = std::to_string(count) + (count == 1 ? " file" : " files");
    ReportRatio("import of " + files + ", backup on", "raw work", Median(oursImport),
                Median(rawImport), count >= 100 ? 1.3 : 0);
    ReportRatio("import of " + files + ", backup on", "copying the whole data file",
                Median(oursImport), Median(wholeCopy), count == 100 ? 0.05 : 0);
    if (count == most) {
      ReportRatio("restore of " + files, "raw work", Median(oursRestore), Median(rawRestore), 1.3);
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
