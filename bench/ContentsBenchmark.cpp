// Opening the contents window on a directory of the game's size and on a large one
// (--contents-records=16000,800000): the time from choosing the archive to the first painted
// rows, beside one list of that directory (archive::ListDirectory, each record handed to an
// action that keeps nothing: the reading of `sektorwerk-cli list` without its output), and the
// window's peak memory beside that of the same window opened on an archive without records.
//
// The time is taken in this process, on Qt's offscreen platform: the window is made once, then
// each repetition opens it on the archive anew (as "Inhalt ..." does) and handles its events
// until its list has asked for the texts of the rows it paints. Each
// peak comes from a fresh process of this program that opens the window once and reports its
// own peak resident size (VmHWM) when the first rows are painted.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "archive/DirectoryListing.h"
#include "bench/ArchiveGenerator.h"
#include "bench/BenchOptions.h"
#include "bench/PeakMemory.h"
#include "bench/Report.h"
#include "bench/ScratchFolder.h"
#include "devtools/ProgramRun.h"
#include "platform/gui/Application.h"
#include "platform/gui/EventLoop.h"
#include "ui/Unit3.h"

namespace {

using namespace sw::bench;

constexpr std::string_view kChild = "--child";
// Opening the window reads the directory as a list does, and the set beside it: on a large
// directory a little more than one list is all it may cost. On one of the game's size the few
// milliseconds of showing and painting the window outweigh the reading, and no ratio is set.
constexpr double kTargetRatio = 1.5;
constexpr std::size_t kLargeDirectory = 100000;
// What a list's passes hold at 800,000 records (5 MiB) and what painting a list of that many
// rows takes beside an empty one.
constexpr double kTargetMiB = 10;

[[noreturn]] void Broken(const std::string& what) {
  throw std::runtime_error("benchmark invalid: " + what);
}

// The window, its list counting the cells it is asked for while it paints.
class CountedWindow {
 public:
  CountedWindow() {
    form_.ListView1.CellText = [this, inner = form_.ListView1.CellText](int row, int column) {
      ++asked_;
      return inner(row, column);
    };
  }

  // Opens the window on the archive and handles its events until its list has painted rows;
  // the seconds that took.
  double Open(const std::string& img) {
    form_.Hide();
    asked_ = 0;
    const double seconds = TimeOnce([&] {
      form_.ShowFor(img);
      if (form_.ListView1.RowCount() > 0) {
        WaitForRows();
      }
    });
    return seconds;
  }
  int Rows() const { return form_.ListView1.RowCount(); }

 private:
  // A check posted behind the window's own events, again until a row was asked for.
  void WaitForRows() {
    sw::platform::TEventLoop loop;
    std::function<void()> check = [&] {
      if (asked_ > 0) {
        loop.Quit();
      } else {
        form_.Post(check);
      }
    };
    form_.Post(check);
    if (!loop.Run(std::chrono::seconds(30))) {
      Broken("the list painted no row");
    }
  }

  sw::ui::TForm3 form_;
  long asked_ = 0;
};

// The application of the windows, on a platform that needs no display.
sw::platform::TApplication MakeApplication(int& argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  return {argc, argv};
}

int Child(int argc, char** argv) {
  auto app = MakeApplication(argc, argv);
  CountedWindow window;
  window.Open(argv[2]);
  std::printf("%ld %d\n", PeakKiB(), window.Rows());
  return 0;
}

long RunChild(const std::string& img, int rows) {
  sw::devtools::ProgramStart start;
  start.program = sw::devtools::ThisProgram();
  start.arguments = {std::string(kChild), img};
  start.output = sw::devtools::Stream::Pipe;
  const sw::devtools::ProgramRun run = sw::devtools::RunProgram(start);
  long peak = 0;
  int shown = -1;
  if (run.status != 0 || std::sscanf(run.out.c_str(), "%ld %d", &peak, &shown) != 2) {
    Broken("the child's window did not open");
  }
  if (shown != rows) {
    Broken("the child's window showed " + std::to_string(shown) + " rows");
  }
  return peak;
}

void Run(int argc, char** argv, const BenchOptions& options) {
  auto app = MakeApplication(argc, argv);
  ScratchFolder scratch(options.scratchParent);
  const GeneratedArchive empty = GenerateListedArchive(scratch.Path() / "empty", 0);
  CountedWindow window;
  for (const std::size_t size : options.contentsSizes) {
    const GeneratedArchive archive =
        GenerateListedArchive(scratch.Path() / std::to_string(size), size);
    const std::string records = std::to_string(archive.entries.size());
    const int repetitions = RepetitionsFor(size, 4000000, options.repetitions);
    std::vector<double> opened;
    std::vector<double> listed;
    for (int rep = 0; rep < repetitions; ++rep) {
      opened.push_back(window.Open(archive.img));
      if (window.Rows() != static_cast<int>(archive.entries.size())) {
        Broken("the window showed " + std::to_string(window.Rows()) + " rows");
      }
      std::uint64_t seen = 0;
      listed.push_back(TimeOnce([&] {
        sw::archive::ListDirectory(archive.img, [&](const sw::archive::ListedRecord&) { ++seen; });
      }));
      if (seen != archive.entries.size()) {
        Broken("the list saw " + std::to_string(seen) + " records");
      }
    }
    ReportRatio("opening the contents window on " + records + " records, to its first rows",
                "one list of that directory", Median(opened), Median(listed),
                size >= kLargeDirectory ? kTargetRatio : 0);

    std::vector<double> peak;
    std::vector<double> idle;
    for (int rep = 0; rep < std::min(options.repetitions, 3); ++rep) {
      peak.push_back(static_cast<double>(RunChild(archive.img, static_cast<int>(size))));
      idle.push_back(static_cast<double>(RunChild(empty.img, 0)));
    }
    ReportMemory("peak memory, the contents window on " + records + " records",
                 static_cast<long>(Median(peak)), static_cast<long>(Median(idle)), kTargetMiB);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc > 2 && argv[1] == kChild) {
      return Child(argc, argv);
    }
    Run(argc, argv, ParseBenchOptions(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
