// The contents window (TForm3): what is in an archive, what its backup set changed, what the
// game trips over, and entries taken out into a folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "jobs/ArchiveContents.h"
#include "jobs/RunRecord.h"
#include "jobs/Workers.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ListView.h"
#include "platform/gui/OpenDialog.h"
#include "ui/ProgressBarSink.h"

namespace sw::ui {

// The contents window: every entry of an archive in a list that reads its rows as it shows
// them, with the game check's hint and what the set beside the archive did to each, a search,
// sorting by a column, and the extraction of the selected entries. Not modal; its close box
// only hides it. It never writes into the archive and never holds it open while it shows it.
class TForm3 : public platform::TForm {
  std::filesystem::path startFolder_;

 public:
  TForm3();
  // No run may be going: the main window's close waits for it.
  ~TForm3() override;

  // Shows the window for the archive typed in another window's field, or, when that is empty,
  // for one the user picks with the open dialog first (cancelled: the window stays as it was).
  void ShowFor(const std::string& typedArchive);
  // A run of another window has written into the archive at archivePath: the list is read anew
  // when it shows that archive.
  void ArchiveWritten(const std::string& archivePath);
  // Whether an extraction is going (from its start until ExtractDone has returned).
  bool Running() const noexcept { return running_; }

  // The controls, and the part each plays:
  //   Label1, Edit1   "IMG-Datei:", the archive shown
  //   Button1         "...", picks another with OpenDialog1 ("IMG Dateien (*.img)") and shows it
  //   Button2         "Aktualisieren", reads the archive in Edit1 anew
  //   Label2          the line on the backup set beside the archive
  //   Label3, Edit2   "Suche:", shows only the entries whose names hold its text
  //   Label4          how many entries of how many are shown; it names the list
  //   ListView1       the entries: Nr., Name, Start, Sektoren, Größe, Hinweis, Sicherung
  //   ProgressBar1    the extraction's progress, entry by entry
  //   Button3         "Extrahieren ...", copies the selected entries into a folder it asks for
  //                   with FolderDialog1 (as Enter or a double click on an entry does)
  //   Button4         "Schließen", hides the window (as Escape does)
  platform::TLabel Label1;
  platform::TEdit Edit1;
  platform::TButton Button1;
  platform::TButton Button2;
  platform::TLabel Label2;
  platform::TLabel Label3;
  platform::TEdit Edit2;
  platform::TLabel Label4;
  platform::TListView ListView1;
  platform::TProgressBar ProgressBar1;
  platform::TButton Button3;
  platform::TButton Button4;
  platform::TOpenDialog OpenDialog1;
  platform::TFolderDialog FolderDialog1;

 private:
  // Declared before the record and the worker, which report into it: it outlives them.
  ProgressBarSink progress_;

 public:
  // The run record of the latest extraction and its worker.
  jobs::RunRecord Record;
  std::unique_ptr<jobs::Extractor> ExtractThread;

  // Event handlers.
  void Button1Click();
  void Button2Click();
  void Edit2Change();
  void ListView1ColumnClick(int column);
  void ListView1Activate(int row);
  void Button3Click();
  void Button4Click();
  void ExtractDone();

  // After ExtractDone has shown its summary and made the window usable again.
  std::function<void()> OnRunFinished;
  // When the window is destroyed, so that no one keeps a reference to it.
  std::function<void()> OnDestroy;

 protected:
  jobs::ProgressSink& Progress() noexcept { return progress_; }
  // Creates the worker of a run (suspended). Fails with std::system_error when the system
  // cannot create its thread.
  virtual std::unique_ptr<jobs::Extractor> CreateExtractor(jobs::ExtractInputs inputs);

 private:
  // Reads the archive in Edit1 and shows it, keeping the search and the sort; tells the user
  // why when it cannot.
  void Load();
  // Shows the rows of contents_ anew: the list from its top, the count, the sort's mark.
  void ShowRows();
  std::string CellText(int row, int column);
  void SetRunControlsEnabled(bool enabled);

  std::optional<jobs::ArchiveContents> contents_;
  // The row the list asked for last, read once for all its columns.
  std::optional<jobs::ContentsRow> lastRow_;
  int lastRowAt_ = -1;
  bool running_ = false;
};

}  // namespace sw::ui
