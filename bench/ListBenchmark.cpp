// Peak memory of `sektorwerk-cli list` of a directory of a million records (--list-records=),
// as text and as a document, beside an idle run of the same program: the list of an archive
// whose directory holds no record. The target bounds the whole peak.
//
// Each figure is that of a fresh process of the program, started by a small process of this
// program, the measurer, which reads the list as it comes (in small pieces, only counting its
// lines and keeping its end, to check it) and reports the peak resident size of its child when
// that has ended (wait4). A process passes the peak it has reached on to a child it starts, so
// the measurer starts with nothing else held, and reports its own peak too: the program's figure
// is its own while it lies above the measurer's.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <sstream>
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
#include "jobs/Counted.h"

namespace {

using namespace sw::bench;

constexpr std::string_view kMeasure = "--measure";
constexpr double kTargetMiB = 16;

[[noreturn]] void Broken(const std::string& what) {
  throw std::runtime_error("benchmark invalid: " + what);
}

// The measurer: runs the program with its arguments and prints the child's peak, its own peak
// before the child started, the lines the child wrote, and the child's last line. The child is
// its only one, so the peak of the children it waited for is the child's.
int Measure(int argc, char** argv) {
  const long ownKiB = PeakKiB();
  sw::devtools::ProgramStart start;
  start.program = argv[2];
  start.arguments.assign(argv + 3, argv + argc);
  start.output = sw::devtools::Stream::Pipe;
  sw::devtools::StartedProgram program(start);
  std::uint64_t lines = 0;
  std::string last;  // the last line, and what follows it
  std::string line;
  std::string piece;
  while (program.ReadOutput(piece)) {
    for (const char c : piece) {
      if (c == '\n') {
        ++lines;
        last.swap(line);
        line.clear();
      } else if (line.size() < 200) {
        line += c;
      }
    }
    piece.clear();
  }
  const int status = program.Wait();
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  if (status != 0) {
    std::fprintf(stderr, "the list ended with status %d\n", status);
    return 1;
  }
  std::printf("%ld %ld %llu\n%s\n", usage.ru_maxrss, ownKiB, static_cast<unsigned long long>(lines),
              last.c_str());
  return 0;
}

struct Measured {
  long peakKiB = 0;
  long measurerKiB = 0;
  std::uint64_t lines = 0;
  std::string last;
  double seconds = 0;
};

Measured RunMeasured(const std::vector<std::string>& listArgs) {
  sw::devtools::ProgramStart start;
  start.program = sw::devtools::ThisProgram();
  start.arguments = {std::string(kMeasure), SW_CLI_PROGRAM};
  start.arguments.insert(start.arguments.end(), listArgs.begin(), listArgs.end());
  start.output = sw::devtools::Stream::Pipe;
  Measured measured;
  std::string text;
  measured.seconds = TimeOnce([&] {
    const sw::devtools::ProgramRun run = sw::devtools::RunProgram(start);
    if (run.status != 0) {
      Broken("the measured list failed");
    }
    text = run.out;
  });
  std::istringstream in(text);
  in >> measured.peakKiB >> measured.measurerKiB >> measured.lines;
  in.ignore(1);
  std::getline(in, measured.last);
  return measured;
}

void Run(const BenchOptions& options) {
  ScratchFolder scratch(options.scratchParent);
  const GeneratedArchive large =
      GenerateListedArchive(scratch.Path() / "large", options.listRecords);
  const GeneratedArchive empty = GenerateListedArchive(scratch.Path() / "empty", 0);
  const std::string records = std::to_string(large.entries.size());
  const int repetitions = std::min(options.repetitions, 3);
  for (const bool json : {false, true}) {
    std::vector<std::string> args = {"list", large.img};
    std::vector<std::string> idleArgs = {"list", empty.img};
    if (json) {
      args.emplace_back("--json");
      idleArgs.emplace_back("--json");
    }
    // The document's last line closes it; the text's says how many records it listed.
    const std::string end =
        json ? "}" : sw::jobs::Counted(large.entries.size(), "Eintrag", "Einträge");
    std::vector<double> peak;
    std::vector<double> idle;
    std::vector<double> seconds;
    long measurer = 0;
    std::uint64_t lines = 0;
    for (int rep = 0; rep < repetitions; ++rep) {
      const Measured ours = RunMeasured(args);
      const Measured none = RunMeasured(idleArgs);
      if (ours.last != end) {
        Broken("the list ended with \"" + ours.last + "\", not \"" + end + "\"");
      }
      peak.push_back(static_cast<double>(ours.peakKiB));
      idle.push_back(static_cast<double>(none.peakKiB));
      seconds.push_back(ours.seconds);
      lines = ours.lines;
      measurer = std::max({measurer, ours.measurerKiB, none.measurerKiB});
    }
    const std::string scenario =
        "peak memory, list" + std::string(json ? " --json" : "") + " of " + records + " records";
    std::printf("%s: %llu lines in %.2f s; the measurer held %ld KiB when it started it\n",
                scenario.c_str(), static_cast<unsigned long long>(lines), Median(seconds),
                measurer);
    if (static_cast<double>(measurer) >= Median(idle)) {
      std::printf("  (the idle run's figure is the measurer's own: the program's lies below)\n");
    }
    ReportPeak(scenario, static_cast<long>(Median(peak)), static_cast<long>(Median(idle)),
               kTargetMiB);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc > 2 && argv[1] == kMeasure) {
      return Measure(argc, argv);
    }
    Run(ParseBenchOptions(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
