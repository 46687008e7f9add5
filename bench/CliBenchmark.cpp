// The command-line program importing a folder of replacement files, as a whole process from its
// start to its end, beside the import job alone in a process of its own (this program, started
// with --job-import) on the same archive and files in the same run. Both processes list the
// folder and run the job; the difference is what the command-line program adds: parsing its
// arguments, checking them, and printing its summary.
//
// Every import is undone by a restore (in this process, not timed) before the next one, so
// that each repetition finds the archive and the page cache as the one before did.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ArchiveGenerator.h"
#include "bench/BenchOptions.h"
#include "bench/Report.h"
#include "bench/ScratchFolder.h"
#include "devtools/ProgramRun.h"
#include "jobs/BackupSet.h"
#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"
#include "platform/FileSystem.h"

namespace {

using namespace sw::bench;

using sw::jobs::NoProgress;

[[noreturn]] void Broken(const std::string& what) {
  throw std::runtime_error("benchmark invalid: " + what);
}

// Starts program with args, its output thrown away, and waits for its exit status.
int RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args) {
  sw::devtools::ProgramStart start;
  start.program = program;
  start.arguments = args;
  start.output = sw::devtools::Stream::Nothing;
  return sw::devtools::RunProgram(start).status;
}

// The baseline's process: the job alone on the folder's files, as the program would take them.
int JobImport(const std::string& archive, const std::string& folder) {
  sw::jobs::ImportInputs inputs{archive, true, folder, sw::platform::ListFolderFiles(folder)};
  sw::jobs::RunRecord record;
  NoProgress progress;
  sw::jobs::RunImport(inputs, record, progress);
  // The command-line program's exit status for the same outcome.
  return record.ErrorCount == 0 ? 0 : 1;
}

void Restore(const GeneratedArchive& archive) {
  sw::jobs::RunRecord record;
  NoProgress progress;
  sw::jobs::RunRestore(
      sw::jobs::TakeRestoreInputs(sw::jobs::DirBackupFileOfArchive(archive.img), archive.img),
      record, progress);
  if (record.ErrorCount != 0 ||
      std::filesystem::exists(sw::jobs::BackupFolderOfArchive(archive.img))) {
    Broken("the restore between two imports left " + std::to_string(record.ErrorCount) +
           " files in the backup set");
  }
}

void Run(const BenchOptions& options, const std::filesystem::path& self) {
  ScratchFolder scratch(options.scratchParent);
  GeneratorOptions generator;
  generator.entryCount = options.entries;
  generator.replacementCount =
      *std::max_element(options.importCounts.begin(), options.importCounts.end());
  const GeneratedArchive archive = GenerateArchive(scratch.Path(), generator);
  const std::size_t count = sw::platform::ListFolderFiles(archive.replacementFolder).size();
  std::printf("archive: %zu entries, %zu replacement files; warm page cache\n",
              archive.entries.size(), count);

  // Both end alike: every file replaced (0), or the same ones refused by the backup-set rules
  // (1); never an error.
  int cliStatus = -1;
  int jobStatus = -1;
  const auto cli = [&] {
    const double seconds = TimeOnce([&] {
      cliStatus = RunProcess(SW_CLI_PROGRAM, {"import", archive.img, archive.replacementFolder});
    });
    Restore(archive);
    return seconds;
  };
  const auto job = [&] {
    const double seconds = TimeOnce([&] {
      jobStatus = RunProcess(self, {"--job-import", archive.img, archive.replacementFolder});
    });
    Restore(archive);
    if (jobStatus != cliStatus || (jobStatus != 0 && jobStatus != 1)) {
      Broken("the command-line import ended with " + std::to_string(cliStatus) +
             ", the job alone with " + std::to_string(jobStatus));
    }
    return seconds;
  };

  cli();  // warms every file both read
  job();
  std::vector<double> cliSeconds;
  std::vector<double> jobSeconds;
  for (int rep = 0; rep < std::max(options.repetitions, 1); ++rep) {
    // Alternating which goes first, so that neither always finds the other's dirty pages.
    if (rep % 2 == 0) {
      cliSeconds.push_back(cli());
      jobSeconds.push_back(job());
    } else {
      jobSeconds.push_back(job());
      cliSeconds.push_back(cli());
    }
  }
  ReportRatio("CLI import of " + std::to_string(count) + " files", "the job alone in a process",
              Median(cliSeconds), Median(jobSeconds), 1.1);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::strcmp(argv[1], "--job-import") == 0) {
      return JobImport(argv[2], argv[3]);
    }
    Run(ParseBenchOptions(argc, argv), sw::devtools::ThisProgram());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
