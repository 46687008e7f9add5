// Peak memory of an import (backup on) of one large entry, beside an idle run of the same
// program. Each figure comes from a fresh process of this program, which reports its own peak
// resident size (VmHWM) when it is done, so that both start alike and neither inherits the
// other's pages. File data in the page cache is not part of a process's resident size.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ArchiveGenerator.h"
#include "bench/BenchOptions.h"
#include "bench/PeakMemory.h"
#include "bench/Report.h"
#include "bench/ScratchFolder.h"
#include "devtools/ProgramRun.h"
#include "jobs/BackupSet.h"
#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"

namespace {

using namespace sw::bench;

constexpr std::string_view kChildIdle = "--child-idle";
constexpr std::string_view kChildImport = "--child-import";
const std::string kEntry = "Huge.txd";

using sw::jobs::NoProgress;

// This process's peak resident size in KiB.
// The child: the same inputs and run record either way; only the import itself differs.
int Child(bool import, const std::string& img, const std::string& folder) {
  const sw::jobs::ImportInputs inputs{img, true, folder, {kEntry}};
  sw::jobs::RunRecord record;
  NoProgress progress;
  if (import) {
    sw::jobs::RunImport(inputs, record, progress);
    if (record.ReplacedCount != 1) {
      std::fprintf(stderr, "the import did not replace %s\n", kEntry.c_str());
      return 1;
    }
  }
  std::printf("%ld\n", PeakKiB());
  return 0;
}

// Runs this program as a child and returns the peak it reports.
long RunChild(std::string_view mode, const GeneratedArchive& archive) {
  sw::devtools::ProgramStart start;
  start.program = sw::devtools::ThisProgram();
  start.arguments = {std::string(mode), archive.img, archive.replacementFolder};
  start.output = sw::devtools::Stream::Pipe;
  const sw::devtools::ProgramRun run = sw::devtools::RunProgram(start);
  if (run.status != 0 || run.out.empty()) {
    throw std::runtime_error("the child run " + start.arguments[0] + " failed");
  }
  return std::stol(run.out);
}

void Restore(const GeneratedArchive& archive) {
  sw::jobs::RunRecord record;
  NoProgress progress;
  sw::jobs::RunRestore(
      sw::jobs::TakeRestoreInputs(sw::jobs::DirBackupFileOfArchive(archive.img), archive.img),
      record, progress);
  if (record.ReplacedCount != 1 ||
      SlotHead(archive, archive.Entry(kEntry)) != OriginalHead(archive.Entry(kEntry))) {
    throw std::runtime_error("the restore did not write the entry back");
  }
}

void Run(const BenchOptions& options) {
  ScratchFolder scratch(options.scratchParent);
  const GeneratedArchive archive =
      GenerateLargeEntryArchive(scratch.Path(), options.largeEntryMiB << 20U);
  std::vector<double> idle;
  std::vector<double> import;
  const int repetitions = std::min(options.repetitions, 3);
  for (int rep = 0; rep < repetitions; ++rep) {
    idle.push_back(static_cast<double>(RunChild(kChildIdle, archive)));
    import.push_back(static_cast<double>(RunChild(kChildImport, archive)));
    if (SlotHead(archive, archive.Entry(kEntry)) != ReplacementHead(archive.Entry(kEntry))) {
      throw std::runtime_error("the import did not write the entry");
    }
    Restore(archive);
  }
  ReportMemory("peak memory, import of one " + std::to_string(options.largeEntryMiB) + " MiB entry",
               static_cast<long>(Median(import)), static_cast<long>(Median(idle)), 4);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && (argv[1] == kChildIdle || argv[1] == kChildImport)) {
      return Child(argv[1] == kChildImport, argv[2], argv[3]);
    }
    Run(ParseBenchOptions(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
