// What the size of the directory costs an import of one file. The jobs look a name up by
// scanning the directory, once for each look-up, and the import plan makes passes of its own;
// the least work a correct program could do is one pass per run. So for directories of 8,000,
// 80,000 and 800,000 records (--sizes=), the import of one file (backup on, without the jobs'
// sync barriers) stands beside that least work, without any sync either: the directory copied
// to the directory backup file and hashed on the way, one plain pass over the directory that
// decodes every record and compares its name (bench/PlainScan), the slot copied out to a new
// file and hashed, a record of the copy written, and the file copied into its slot.
//
// For the largest directory also: the plan's pass per record beside the scan's per record (the
// passes are counted by the bytes the plan reads of the directory), and the whole import beside
// one scan of that directory, with backup on and with backup off. With backup on the set's
// directory backup file and its SHA-256 are part of the least work; with backup off what is left
// is the import's own look-ups.
//
// The data files are sparse, only the imported slot written, so that 800,000 records need
// little disk. Every import is undone before the next; all files are warm.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/DirRecord.h"
#include "archive/DirectoryScan.h"
#include "bench/ArchiveGenerator.h"
#include "bench/BenchOptions.h"
#include "bench/CountedReadFile.h"
#include "bench/PlainScan.h"
#include "bench/RawWork.h"
#include "bench/Report.h"
#include "bench/ScratchFolder.h"
#include "bench/UnsyncedDisk.h"
#include "jobs/BackupSet.h"
#include "jobs/ImportJob.h"
#include "jobs/ImportPlan.h"
#include "jobs/RestoreJob.h"
#include "platform/BufferedReader.h"
#include "platform/Sha256.h"

namespace {

using namespace sw::bench;

constexpr std::uint64_t kSector = sw::archive::SectorSize;
constexpr std::size_t kReadBuffer = sw::platform::BufferedReader::DefaultBufferSize;

using sw::jobs::NoProgress;

[[noreturn]] void Broken(const std::string& what) {
  throw std::runtime_error("benchmark invalid: " + what);
}

// One archive of a given size, with one file to import.
class SizeBench {
 public:
  SizeBench(const std::filesystem::path& folder, std::size_t entries) {
    std::filesystem::create_directories(folder);
    GeneratorOptions generator;
    generator.entryCount = entries;
    generator.replacementCount = 1;
    generator.sparseData = true;
    archive_ = GenerateArchive(folder, generator);
    name_ = archive_.Selection(1).front();
    entry_ = &archive_.Entry(name_);
    rawFolder_ = (folder / "raw_img").string();
    rawDirBackup_ = (folder / "raw.dirbak").string();
    original_ = (folder / "original.slot").string();
    raw::CopyOutToNewFile(archive_.img, static_cast<std::uint64_t>(entry_->start) * kSector,
                          static_cast<std::uint64_t>(entry_->length) * kSector, original_);
    dirBytes_ = std::filesystem::file_size(archive_.dir);
  }

  std::size_t Records() const { return archive_.entries.size(); }

  void Warm() {
    raw::ReadWhole(archive_.dir, raw::CopyBufferSize);
    raw::ReadWhole(Replacement(), raw::CopyBufferSize);
    OursImport(true);
    OnePassImport(true);
    OursImportWithoutBackup(true);
    Scan();
    PlanPerRecord();
  }

  // The import job, undone afterwards by a restore.
  double OursImport(bool check) {
    sw::jobs::ImportInputs inputs{archive_.img, true, archive_.replacementFolder, {name_}};
    inputs.disk = &unsynced_;
    sw::jobs::RunRecord record;
    NoProgress progress;
    const double seconds = TimeOnce([&] { sw::jobs::RunImport(inputs, record, progress); });
    if (record.ReplacedCount != 1 || record.ErrorCount != 0) {
      Broken("the import into " + std::to_string(Records()) + " records replaced nothing");
    }
    if (check) {
      ExpectHead(true);
    }
    sw::jobs::RunRecord undone;
    sw::jobs::RunRestore(sw::jobs::TakeRestoreInputs(sw::jobs::DirBackupFileOfArchive(archive_.img),
                                                     archive_.img, unsynced_),
                         undone, progress);
    if (undone.ReplacedCount != 1) {
      Broken("the restore after the import did not write the entry back");
    }
    if (check) {
      ExpectHead(false);
    }
    return seconds;
  }

  // The import job with backup off, undone afterwards by writing the slot's original back.
  double OursImportWithoutBackup(bool check) {
    sw::jobs::ImportInputs inputs{archive_.img, false, archive_.replacementFolder, {name_}};
    inputs.disk = &unsynced_;
    sw::jobs::RunRecord record;
    NoProgress progress;
    const double seconds = TimeOnce([&] { sw::jobs::RunImport(inputs, record, progress); });
    if (record.ReplacedCount != 1 || record.ErrorCount != 0) {
      Broken("the import without backup into " + std::to_string(Records()) +
             " records replaced nothing");
    }
    if (check) {
      ExpectHead(true);
    }
    raw::CopyInAt(original_, archive_.img, static_cast<std::uint64_t>(entry_->start) * kSector);
    if (check) {
      ExpectHead(false);
    }
    return seconds;
  }

  // The least work, undone afterwards by writing the copy back.
  double OnePassImport(bool check) {
    const std::string copy = rawFolder_ + "/" + name_;
    const std::string record = rawFolder_ + "/record.txt";
    raw::FoundRecord slot;
    const double seconds = TimeOnce([&] {
      ::mkdir(rawFolder_.c_str(), 0777);
      sw::platform::Sha256 dirHash;
      raw::CopyWhole(archive_.dir, rawDirBackup_, &dirHash);
      std::string lines = "verzeichnis " + std::to_string(dirBytes_) + " " +
                          sw::platform::HexOf(dirHash.Finish()) + "\n";
      const std::vector<raw::FoundRecord> found = raw::FindNamed(archive_.dir, name_, kReadBuffer);
      if (found.empty()) {
        Broken("the plain pass did not find " + name_);
      }
      slot = found.front();
      sw::platform::Sha256 hash;
      raw::CopyOutToNewFile(archive_.img, slot.start * kSector, slot.length * kSector, copy, &hash);
      lines += "kopie " + name_ + " " + sw::platform::HexOf(hash.Finish()) + "\n";
      raw::WriteNewFile(record, lines);
      raw::CopyInAt(Replacement(), archive_.img, slot.start * kSector);
    });
    if (check) {
      ExpectHead(true);
    }
    raw::CopyInAt(copy, archive_.img, slot.start * kSector);
    raw::Unlink(copy);
    raw::Unlink(record);
    raw::Unlink(rawDirBackup_);
    ::rmdir(rawFolder_.c_str());
    if (check) {
      ExpectHead(false);
    }
    return seconds;
  }

  // One scan of the directory for the imported name, as the jobs make it.
  double Scan() {
    std::size_t found = 0;
    const double seconds = TimeOnce([&] {
      sw::archive::ScanDirectory(archive_.img, name_,
                                 [&](const sw::archive::MatchedRecord&) { ++found; });
    });
    if (found != 1) {
      Broken("the scan found " + std::to_string(found) + " records of " + name_);
    }
    return seconds;
  }

  // The plan of an import of the file, per pass it makes and per record.
  double PlanPerRecord() {
    CountedReadFile directory(
        sw::platform::HostDisk().Open(archive_.dir, sw::platform::OpenMode::ReadExisting));
    const sw::jobs::ImportInputs inputs{archive_.img, true, archive_.replacementFolder, {name_}};
    std::size_t records = 0;
    const double seconds = TimeOnce([&] {
      const sw::jobs::ImportPlan plan = sw::jobs::PlanImport(inputs, directory);
      records = plan.names.front().records.size();
    });
    if (records != 1) {
      Broken("the plan found " + std::to_string(records) + " records of " + name_);
    }
    // Whole passes: a pass reads the directory once from its start to its end.
    const std::uint64_t passes =
        std::max<std::uint64_t>(directory.BytesRead() / std::max<std::uint64_t>(dirBytes_, 1), 1);
    return seconds / static_cast<double>(passes) / static_cast<double>(Records());
  }

  // One scan of the directory, open already as the plan's is, per record.
  double ScanPerRecord() {
    const auto directory =
        sw::platform::HostDisk().Open(archive_.dir, sw::platform::OpenMode::ReadExisting);
    std::size_t found = 0;
    const double seconds = TimeOnce([&] {
      sw::archive::ScanDirectory(*directory, name_,
                                 [&](const sw::archive::MatchedRecord&) { ++found; });
    });
    if (found != 1) {
      Broken("the scan found " + std::to_string(found) + " records of " + name_);
    }
    return seconds / static_cast<double>(Records());
  }

 private:
  std::string Replacement() const { return archive_.replacementFolder + "/" + name_; }

  void ExpectHead(bool replaced) const {
    if (SlotHead(archive_, *entry_) !=
        (replaced ? ReplacementHead(*entry_) : OriginalHead(*entry_))) {
      Broken("the slot of " + name_ + " does not hold what was written into it");
    }
  }

  GeneratedArchive archive_;
  std::string name_;
  const GeneratedEntry* entry_ = nullptr;
  std::string rawFolder_;
  std::string rawDirBackup_;
  std::string original_;
  std::uint64_t dirBytes_ = 0;
  UnsyncedDisk unsynced_;
};

void Run(const BenchOptions& options) {
  ScratchFolder scratch(options.scratchParent);
  std::size_t largest = 0;
  for (const std::size_t records : options.directorySizes) {
    largest = std::max(largest, records);
  }
  for (const std::size_t records : options.directorySizes) {
    SizeBench bench(scratch.Path() / std::to_string(records), records);
    bench.Warm();
    std::vector<double> ours;
    std::vector<double> onePass;
    std::vector<double> scan;
    std::vector<double> plan;
    std::vector<double> scanned;
    std::vector<double> oursWithoutBackup;
    const int repetitions = RepetitionsFor(records, 8000000, options.repetitions);
    for (int rep = 0; rep < repetitions; ++rep) {
      const bool check = rep == 0;
      // Alternating which goes first, so that neither always finds the other's dirty pages.
      if (rep % 2 == 0) {
        ours.push_back(bench.OursImport(check));
        onePass.push_back(bench.OnePassImport(check));
      } else {
        onePass.push_back(bench.OnePassImport(check));
        ours.push_back(bench.OursImport(check));
      }
      if (records == largest) {
        scan.push_back(bench.Scan());
        plan.push_back(bench.PlanPerRecord());
        scanned.push_back(bench.ScanPerRecord());
        oursWithoutBackup.push_back(bench.OursImportWithoutBackup(check));
      }
    }
    const std::string into =
        "import of 1 file into " + std::to_string(bench.Records()) + " records";
    ReportRatio(into + ", backup on, no sync", "one pass per run, without any sync", Median(ours),
                Median(onePass), 0);
    if (records == largest) {
      ReportPerRecord("the import plan's pass over " + std::to_string(bench.Records()) + " records",
                      "the scan's, per record", Median(plan), Median(scanned), 2);
      ReportRatio(into + ", backup on, no sync", "one scan of that directory", Median(ours),
                  Median(scan), 3);
      ReportRatio(into + ", backup off, no sync", "one scan of that directory",
                  Median(oursWithoutBackup), Median(scan), 3);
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
