// The window tests' archive and mods folder, and the windows made over them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "jobs/Workers.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FileListBox.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/Screen.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

namespace sw::ui::test {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
// Slots of the data file: start and length in sectors.
using SectorSlots = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A fresh folder with the archive pair gta3.img / gta3.dir and a folder "mods" of files to
// import: car.txd fits its two-sector slot, bridge.txd is larger than its one sector,
// unknown.txd has no entry and tree.dff fits but is left unselected by the tests.
struct WindowScene {
  sw::test::TempFolder folder;
  sw::test::FixtureArchive archive = sw::test::WriteArchive(
      folder.Path(), "gta3",
      {{"car.txd", 1, 2, "CAR"}, {"bridge.txd", 3, 1, "BRIDGE"}, {"tree.dff", 4, 1, "TREE"}});
  std::string original = sw::test::ReadBytes(archive.img);
  fs::path mods = MakeFolder("mods");
  std::string car = Input("car.txd", sw::test::Pattern(3000, 7));
  std::string bridge = Input("bridge.txd", sw::test::Pattern(2049, 8));
  std::string unknown = Input("unknown.txd", "no entry of this name");
  std::string tree = Input("tree.dff", "new tree");
  std::string backupFolder = folder / "gta3_img";
  std::string dirBackup = folder / "gta3.dirbak";

  fs::path MakeFolder(const std::string& name) const {
    fs::create_directory(folder.Path() / name);
    return folder.Path() / name;
  }
  std::string Input(const std::string& name, const std::string& bytes) const {
    sw::test::WriteBytes(mods / name, bytes);
    return bytes;
  }
  std::string Data() const { return sw::test::ReadBytes(archive.img); }
  std::string OriginalSlot(std::uint32_t start, std::uint32_t length) const {
    return original.substr(std::size_t{start} * 2048, std::size_t{length} * 2048);
  }
  // The slots of the directory's records of name, as it holds them now, in its order.
  SectorSlots Slots(const std::string& name) const;
};

// The place in menu of the bar of the item that shows caption, found as a person finds it: by
// reading the menu.
int MenuPlace(const platform::TMainMenu& bar, int menu, const std::string& caption);
inline constexpr char ArchiveEndItem[] = "Zu große Dateien ans Archivende schreiben";
inline constexpr char NewEntriesItem[] = "Dateien ohne Eintrag als neue Einträge anhängen";
// The items of the "Datei" menu that only an import with backup can use.
inline constexpr const char* BackupOnlyItems[] = {ArchiveEndItem, NewEntriesItem};

// Every name in folder, hidden ones included, sorted; empty when there is no such folder.
Names AllNames(const fs::path& folder);

// Opens folder in the main window's folder list the way a person does: its line, then Enter.
void OpenFolder(TForm1& form, const fs::path& folder);
using sw::test::Press;
// Selects exactly these names in a file list.
void Select(platform::TFileListBox& list, const Names& names);
// Handles events until the window's run has ended and its completion handler has returned.
bool WaitForRun(const TForm1& form);
bool WaitForRun(const TForm2& form);
bool WaitForRun(const TForm3& form);

// Holds a worker's job back until the test opens it, so that a test can look at a run while
// it is going.
class Gate {
 public:
  void Open();
  void Wait();

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

// The windows with their worker factories open to the test.
class TestForm1 : public TForm1 {
 public:
  // Replaces the worker the window creates; given the inputs, the record and the sink.
  std::function<std::unique_ptr<jobs::Importer>(jobs::ImportInputs, jobs::RunRecord&,
                                                jobs::ProgressSink&)>
      MakeWorker;
  int WorkersMade = 0;
  // Every run from now on is held at gate before its job starts.
  void HoldRunsAt(Gate& gate);

 protected:
  std::unique_ptr<jobs::Importer> CreateImporter(jobs::ImportInputs inputs) override;
};

class TestForm2 : public TForm2 {
 public:
  std::function<std::unique_ptr<jobs::backupper>(jobs::RestoreInputs, jobs::RunRecord&,
                                                 jobs::ProgressSink&)>
      MakeWorker;
  int WorkersMade = 0;
  void HoldRunsAt(Gate& gate);

 protected:
  std::unique_ptr<jobs::backupper> CreateBackupper(jobs::RestoreInputs inputs) override;
};

class TestForm3 : public TForm3 {
 public:
  int WorkersMade = 0;
  void HoldRunsAt(Gate& gate);

 protected:
  std::unique_ptr<jobs::Extractor> CreateExtractor(jobs::ExtractInputs inputs) override;

 private:
  Gate* gate_ = nullptr;
};

}  // namespace sw::ui::test
