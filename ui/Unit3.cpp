// The contents window's controls laid out, and its handlers: the archive, search, sort, extract.
#include "ui/Unit3.h"

#include <cassert>
#include <exception>

#include "jobs/ArchivePath.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/gui/MessageBox.h"
#include "ui/PathInput.h"
#include "ui/Runs.h"
#include "ui/WindowTexts.h"

namespace sw::ui {
namespace {

using jobs::ContentsColumn;

// The order must match jobs::ContentsColumn: CellText and ListView1ColumnClick cast the list's
// column number straight to that enum, and ShowRows casts the sort column back. A column moved
// here alone would show another column's texts and sort by the wrong one.
std::vector<platform::TListColumn> Columns() {
  // The texts of the last two columns run long; the list shows each whole when it is pointed at.
  return {{"Nr.", 40, true},        {"Name", 120, false}, {"Start", 48, true},
          {"Sektoren", 56, true},   {"Größe", 60, true},  {"Hinweis", 140, false},
          {"Sicherung", 160, false}};
}

// The same file as the one at path, whatever the spelling of either path.
bool SameFile(const std::string& a, const std::string& b) {
  platform::EntryStatus first;
  platform::EntryStatus second;
  platform::Disk& disk = platform::HostDisk();
  // Status converts to true on failure, so a path that cannot be looked up equals nothing, not
  // even itself.
  return !disk.Status(a, true, first) && !disk.Status(b, true, second) &&
         first.identity == second.identity;
}

}  // namespace

// The start folder is taken once here, so a relative path typed later resolves the same way even
// if the process changes its current directory. progress_ is built from ProgressBar1 and so has to
// stay declared after it.
TForm3::TForm3()
    : TForm("Form3", "Archivinhalt", 660, 439),
      startFolder_(std::filesystem::current_path()),
      Label1(*this, "Label1", {8, 8, 60, 13}, "IMG-Datei:"),
      Edit1(*this, "Edit1", {8, 24, 520, 21}),
      Button1(*this, "Button1", {536, 27, 33, 17}, "..."),
      Button2(*this, "Button2", {577, 22, 75, 25}, "Aktualisieren"),
      Label2(*this, "Label2", {8, 54, 644, 13}, ""),
      Label3(*this, "Label3", {8, 80, 36, 13}, "Suche:"),
      Edit2(*this, "Edit2", {48, 76, 200, 21}),
      Label4(*this, "Label4", {260, 80, 392, 13}, ShownEntriesText(0, 0)),
      ListView1(*this, "ListView1", {8, 104, 644, 290}, Columns()),
      ProgressBar1(*this, "ProgressBar1", {8, 410, 475, 16}, platform::BarStyle::Smooth),
      Button3(*this, "Button3", {491, 406, 80, 25}, "Extrahieren ..."),
      Button4(*this, "Button4", {577, 406, 75, 25}, "Schließen"),
      OpenDialog1(*this, "IMG Dateien (*.img)|*.img"),
      FolderDialog1(*this, ExtractFolderTitle()),
      progress_(ProgressBar1) {
  Label1.Names(Edit1);
  Label3.Names(Edit2);
  Label4.Names(ListView1);
  SetCancelButton(&Button4);
  Button3.SetEnabled(false);
  SetTabOrder({&Edit1, &Button1, &Button2, &Edit2, &ListView1, &Button3, &Button4});

  ListView1.CellText = [this](int row, int column) { return CellText(row, column); };
  ListView1.OnColumnClick = [this](int column) { ListView1ColumnClick(column); };
  ListView1.OnActivate = [this](int row) { ListView1Activate(row); };
  Button1.OnClick = [this] { Button1Click(); };
  // Edit1 gets no change handler: a path typed there is read only when something calls Load, as
  // this button does.
  Button2.OnClick = [this] { Button2Click(); };
  Edit2.OnChange = [this] { Edit2Change(); };
  Button3.OnClick = [this] { Button3Click(); };
  Button4.OnClick = [this] { Button4Click(); };
}

TForm3::~TForm3() {
  // Called before the members are destroyed, so whoever drops its reference here still finds a
  // window with its controls.
  if (OnDestroy) {
    OnDestroy();
  }
  assert(!running_ && "a window is destroyed only once its run has ended");
}

std::unique_ptr<jobs::Extractor> TForm3::CreateExtractor(jobs::ExtractInputs inputs) {
  return std::make_unique<jobs::Extractor>(std::move(inputs), Record, progress_);
}

// A cancelled dialog returns before the window is raised or the list touched. Otherwise the window
// comes up first, so that a message from Load appears with it already there.
void TForm3::ShowFor(const std::string& typedArchive) {
  if (typedArchive.empty()) {
    if (!BrowseInto(OpenDialog1, Edit1)) {
      return;
    }
  } else {
    Edit1.SetText(typedArchive);
  }
  BringToFront();
  Load();
}

void TForm3::ArchiveWritten(const std::string& archivePath) {
  // A hidden window is left alone, since ShowFor reads the archive anew when it opens it. The
  // field is set back to the shown archive because Load goes by Edit1, where the user may have
  // typed another path meanwhile.
  if (contents_ && Visible() && SameFile(contents_->ArchivePath(), archivePath)) {
    Edit1.SetText(contents_->ArchivePath());
    Load();
  }
}

void TForm3::Button1Click() {
  if (BrowseInto(OpenDialog1, Edit1)) {
    Load();
  }
}

void TForm3::Button2Click() {
  Load();
}

void TForm3::Load() {
  const std::string typed = Edit1.Text();
  const std::string archive = ResolveTypedPath(typed, startFolder_);
  // What the list showed goes first: the window never shows an archive other than its field's.
  const std::string filter = Edit2.Text();
  // Both have to be read before contents_ is reset, which would lose them. Without contents, as
  // after a failed load, the sort falls back to Index ascending, while the search survives in
  // Edit2.
  const ContentsColumn column = contents_ ? contents_->SortColumn() : ContentsColumn::Index;
  const bool descending = contents_ && contents_->SortDescending();
  contents_.reset();
  ShowRows();
  Label2.SetCaption("");
  if (!platform::FileExists(archive)) {
    platform::ShowMessage(NotFoundMessage(typed));
    return;
  }
  if (jobs::NamesDirectoryFile(archive)) {
    platform::ShowMessage(jobs::DirectoryFileGivenMessage(typed));
    return;
  }
  // Reading, filtering and sorting succeed together or not at all: a failure in any of them drops
  // contents_, and the list stays empty as ShowRows left it above.
  try {
    contents_.emplace(archive);
    contents_->Filter(filter);
    contents_->Sort(column, descending);
  } catch (const std::exception& e) {
    contents_.reset();
    platform::ShowMessage(e.what());
    return;
  }
  Label2.SetCaption(jobs::SetLine(contents_->Changes()));
  ShowRows();
}

void TForm3::ShowRows() {
  // After a filter, a sort or a reload the same row number can mean another entry, so the kept row
  // is dropped. No row is numbered -1, so the next CellText reads afresh.
  lastRow_.reset();
  lastRowAt_ = -1;
  if (!contents_) {
    ListView1.SetRowCount(0);
    ListView1.SetSortMark(-1, false);
    Label4.SetCaption(ShownEntriesText(0, 0));
    Button3.SetEnabled(false);
    return;
  }
  ListView1.SetRowCount(static_cast<int>(contents_->RowCount()));
  ListView1.SetSortMark(static_cast<int>(contents_->SortColumn()), contents_->SortDescending());
  Label4.SetCaption(ShownEntriesText(contents_->RowCount(), contents_->RecordCount()));
  // A search or a sort during a run also comes through here and must not turn the button on again.
  Button3.SetEnabled(!running_);
}

std::string TForm3::CellText(int row, int column) {
  if (!contents_) {
    return {};
  }
  // The list asks cell by cell: for columns 0 to 6 of row 5, Row(5) is read once and the other six
  // texts come from lastRow_. The number is noted before the read, so a row that fails is not
  // tried again for each of its columns.
  if (row != lastRowAt_) {
    lastRowAt_ = row;
    try {
      lastRow_ = contents_->Row(static_cast<std::size_t>(row));
    } catch (const std::exception&) {
      // Held by a run, or gone: the row stays empty until the list is read anew.
      lastRow_.reset();
    }
  }
  return lastRow_ ? lastRow_->Text(static_cast<ContentsColumn>(column)) : std::string();
}

void TForm3::Edit2Change() {
  // With nothing loaded the text just stays in the field, and the next Load applies it.
  if (!contents_) {
    return;
  }
  try {
    contents_->Filter(Edit2.Text());
  } catch (const std::exception& e) {
    platform::ShowMessage(e.what());
  }
  // Runs after a failure too, so that the list and the count match whatever rows contents_ then
  // has.
  ShowRows();
}

void TForm3::ListView1ColumnClick(int column) {
  if (!contents_) {
    return;
  }
  // Clicking Name, Name, Name sorts ascending, descending, ascending; a click on a different
  // column starts ascending.
  const auto clicked = static_cast<ContentsColumn>(column);
  // A second click on the same column turns its order round.
  const bool descending = clicked == contents_->SortColumn() && !contents_->SortDescending();
  try {
    contents_->Sort(clicked, descending);
  } catch (const std::exception& e) {
    platform::ShowMessage(e.what());
  }
  ShowRows();
}

void TForm3::ListView1Activate(int row) {
  // An existing selection is kept, so a double click or Enter extracts all of it and not just the
  // activated row.
  if (ListView1.SelectedCount() == 0) {
    ListView1.SetItemIndex(row);
  }
  Button3Click();
}

void TForm3::Button3Click() {
  // The list stays usable during a run, and activating a row gets here even while Button3 is
  // disabled, so the check cannot be left to the button.
  if (!contents_ || running_) {
    return;
  }
  std::vector<std::uint64_t> indices;
  for (const platform::TRowRange& range : ListView1.SelectedRanges()) {
    // Ranges include both ends: 3 to 5 gives three rows. Row numbers hold only for the present
    // filter and sort, so each is turned into an entry index.
    for (int row = range.first; row <= range.last; ++row) {
      indices.push_back(contents_->IndexOf(static_cast<std::size_t>(row)));
    }
  }
  if (indices.empty()) {
    platform::ShowMessage(NothingSelectedMessage());
    return;
  }
  jobs::ExtractInputs inputs;
  inputs.archivePath = contents_->ArchivePath();
  try {
    inputs.names = contents_->NamesAt(std::move(indices));
  } catch (const std::exception& e) {
    platform::ShowMessage(e.what());
    return;
  }
  if (!FolderDialog1.Execute()) {
    return;
  }
  inputs.targetFolder = FolderDialog1.FolderName();

  std::unique_ptr<jobs::Extractor> worker =
      CreateWorker([&] { return CreateExtractor(std::move(inputs)); });
  // Nothing has been changed up to here, so without a worker the window simply stays usable.
  if (!worker) {
    return;
  }
  // This replaces the previous run's worker, which has ended because running_ was false. The
  // controls and running_ are set before Launch, since ExtractDone undoes both.
  ExtractThread = std::move(worker);
  SetRunControlsEnabled(false);
  running_ = true;
  Launch(*ExtractThread, [this] { ExtractDone(); });
}

void TForm3::Button4Click() {
  Hide();
}

void TForm3::ExtractDone() {
  // running_ stays set while these boxes are up, so Button3Click refuses a new run that would
  // write into the Record they are reading from.
  if (Record.ErrorCount > 0) {
    platform::ShowMessage(jobs::FailureMessage(Record, jobs::JoinErrorNames(Record)));
    platform::ShowMessage(jobs::ReasonsMessage(Record));
  }
  platform::ShowMessage(jobs::ExtractedMessage(Record.ReplacedCount));
  if (ExtractThread->FatalException()) {
    platform::ShowMessage(jobs::AbortMessage(ExtractThread->FatalMessage()));
  }
  ProgressBar1.SetPosition(0);
  running_ = false;
  SetRunControlsEnabled(true);
  if (Visible()) {
    BringToFront();
  }
  // Comes last, so Running() is already false and the controls are back when the callback looks.
  if (OnRunFinished) {
    OnRunFinished();
  }
}

void TForm3::SetRunControlsEnabled(bool enabled) {
  // The list and the search stay usable: what a run reads was taken when it started.
  Edit1.SetEnabled(enabled);
  Button1.SetEnabled(enabled);
  Button2.SetEnabled(enabled);
  // ShowFor and ArchiveWritten can call Load during a run, and a failed Load leaves contents_
  // empty; then there is nothing to extract when the run ends.
  Button3.SetEnabled(enabled && contents_.has_value());
}

}  // namespace sw::ui
