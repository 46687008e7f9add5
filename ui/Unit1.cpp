// The main window's controls laid out, and its handlers: the folder trio, import, info, menu.
#include "ui/Unit1.h"

#include <cassert>

#include "jobs/BackupSet.h"
#include "platform/PathText.h"
#include "platform/gui/MessageBox.h"
#include "ui/FileDrop.h"
#include "ui/PathInput.h"
#include "ui/Runs.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/WindowTexts.h"

namespace sw::ui {

using platform::ListSelection;

TForm1::TForm1()
    : TForm("Form1", "GTA3 - Sektorwerk Version 1.0 Beta", 313, 285),
      startFolder_(std::filesystem::current_path()),
      MainMenu1(*this, "MainMenu1"),
      Datei1(MainMenu1, "Datei1", "Datei"),
      Backup1(Datei1, "Backup1", "Backup ..."),
      Inhalt1(Datei1, "Inhalt1", "Inhalt ..."),
      Archivende1(Datei1, "Archivende1", "Zu große Dateien ans Archivende schreiben"),
      NeueEintraege1(Datei1, "NeueEintraege1", "Dateien ohne Eintrag als neue Einträge anhängen"),
      Beenden1(Datei1, "Beenden1", "Beenden"),
      N1(MainMenu1, "N1", "?"),
      ber1(N1, "ber1", "Über ..."),
      Button1(*this, "Button1", {272, 27, 33, 17}, "..."),
      Button2(*this, "Button2", {232, 232, 75, 25}, "Import File(s)"),
      Edit3(*this, "Edit3", {8, 24, 257, 21}),
      DriveComboBox1(*this, "DriveComboBox1", {8, 192, 145, 19}),
      DirectoryListBox1(*this, "DirectoryListBox1", {8, 56, 145, 129}, 16),
      FileListBox1(*this, "FileListBox1", {160, 56, 145, 153}, 13, ListSelection::Extended),
      ProgressBar1(*this, "ProgressBar1", {8, 240, 217, 16}, platform::BarStyle::Smooth),
      GroupBox1(*this, "GroupBox1", {304, 0, 313, 265}, "Infos"),
      Button3(GroupBox1, "Button3", {216, 208, 91, 25}, "Info ausblenden"),
      Memo1(GroupBox1, "Memo1", {8, 24, 297, 177}, InfoLines()),
      CheckBox1(*this, "CheckBox1", {8, 216, 209, 17}, "Backup der ersetzten Dateien erstellen"),
      Label1(*this, "Label1", {8, 8, 71, 13}, "Ziel-IMG-Datei:"),
      // In the gap between the archive field and the file list.
      Label2(*this, "Label2", {160, 45, 145, 11}, ""),
      StatusBar1(*this, "StatusBar1", {0, 266, 313, 19}),
      OpenDialog1(*this, "IMG Dateien (*.img)|*.img"),
      progress_(ProgressBar1) {
  GroupBox1.Hide();
  CheckBox1.SetChecked(true);
  Archivende1.SetCheckable(true);
  NeueEintraege1.SetCheckable(true);
  Label2.Hide();
  StatusBar1.SetSimpleText(CreditLine());
  // The labels and the status bar take no part in the tab sequence.
  SetTabOrder({&Button1, &Button2, &Edit3, &DriveComboBox1, &DirectoryListBox1, &FileListBox1,
               &Button3, &Memo1, &CheckBox1});

  FileListBox1.OnShowFolder = [this] { Label2.Hide(); };
  DirectoryListBox1.SetFileList(&FileListBox1);
  DriveComboBox1.SetDirList(&DirectoryListBox1);
  DirectoryListBox1.SetDirectory(startFolder_);

  OnCloseQuery = [this] { return FormCloseQuery(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  CheckBox1.OnClick = [this] { CheckBox1Click(); };
  FileListBox1.OnDropFiles = [this](const std::vector<std::string>& paths) {
    FileListBox1DropFiles(paths);
  };
  FileListBox1.AcceptFileDrops();
  Backup1.OnClick = [this] { Backup1Click(); };
  Inhalt1.OnClick = [this] { Inhalt1Click(); };
  Beenden1.OnClick = [this] { Beenden1Click(); };
  ber1.OnClick = [this] { ber1Click(); };
  EnableBackupOnlyItems();
}

TForm1::~TForm1() {
  SetRestoreWindow(nullptr);
  SetContentsWindow(nullptr);
  assert(!running_ && "a window is destroyed only once its run has ended");
}

void TForm1::SetRestoreWindow(TForm2* form2) {
  if (form2_ != nullptr) {
    form2_->OnRunFinished = nullptr;
    form2_->OnDestroy = nullptr;
  }
  form2_ = form2;
  if (form2_ != nullptr) {
    form2_->OnRunFinished = [this] {
      // A restore started in the window that was hidden since: the user is back here.
      if (form2_ != nullptr && !form2_->Visible() && Visible()) {
        BringToFront();
      }
      if (form2_ != nullptr && form2_->RestoreThread) {
        ArchiveWritten(form2_->RestoreThread->Inputs().archivePath);
      }
      RunEnded();
    };
    form2_->OnDestroy = [this] { form2_ = nullptr; };
  }
}

void TForm1::SetContentsWindow(TForm3* form3) {
  if (form3_ != nullptr) {
    form3_->OnRunFinished = nullptr;
    form3_->OnDestroy = nullptr;
  }
  form3_ = form3;
  if (form3_ != nullptr) {
    form3_->OnRunFinished = [this] {
      // An extraction started in the window that was hidden since: the user is back here.
      if (form3_ != nullptr && !form3_->Visible() && Visible()) {
        BringToFront();
      }
      RunEnded();
    };
    form3_->OnDestroy = [this] { form3_ = nullptr; };
  }
}

void TForm1::ArchiveWritten(const std::string& archivePath) {
  if (form3_ != nullptr) {
    form3_->ArchiveWritten(archivePath);
  }
}

std::unique_ptr<jobs::Importer> TForm1::CreateImporter(jobs::ImportInputs inputs) {
  return std::make_unique<jobs::Importer>(std::move(inputs), Record, progress_);
}

void TForm1::Button1Click() {
  BrowseInto(OpenDialog1, Edit3);
}

void TForm1::Button2Click() {
  const std::string typed = Edit3.Text();
  const std::string archive = ResolveTypedPath(typed, startFolder_);
  if (const std::string problem = ArchiveFieldProblem(typed, archive); !problem.empty()) {
    platform::ShowMessage(problem);
    return;
  }
  // The run's inputs, taken now: the fields stay enabled while it runs.
  jobs::ImportInputs inputs;
  inputs.archivePath = archive;
  inputs.backup = CheckBox1.Checked();
  inputs.grow = Archivende1.Checked();
  inputs.add = NeueEintraege1.Checked();
  // The folder's 8-bit text: on Windows string() would give UTF-8, which names another folder.
  inputs.listFolder = platform::PathText(FileListBox1.Folder());
  inputs.selectedNames = FileListBox1.SelectedNames();
  // Files dropped from several folders are each read from their own.
  inputs.sourcePaths = FileListBox1.SelectedFiles();

  // When it cannot be created, nothing is disabled yet: the window stays as it was.
  std::unique_ptr<jobs::Importer> worker =
      CreateWorker([&] { return CreateImporter(std::move(inputs)); });
  if (!worker) {
    return;
  }
  ImportThread = std::move(worker);
  Button1.SetEnabled(false);
  Button2.SetEnabled(false);
  CheckBox1.SetEnabled(false);
  running_ = true;
  EnableBackupOnlyItems();
  Launch(*ImportThread, [this] { ImportDone(); });
}

void TForm1::ImportDone() {
  const jobs::ImportInputs& inputs = ImportThread->Inputs();
  ErrorListText = ShowRunSummary(Record, *ImportThread);
  if (jobs::NamesBackupFolder(inputs, Record)) {
    platform::ShowMessage(
        jobs::BackupFolderMessage(jobs::BackupFolderOfArchive(inputs.archivePath)));
  }
  ProgressBar1.SetPosition(0);
  Button1.SetEnabled(true);
  Button2.SetEnabled(true);
  Edit3.Clear();
  CheckBox1.SetEnabled(true);
  running_ = false;
  EnableBackupOnlyItems();
  // The focus left with the buttons the run disabled: the window gets it back.
  if (Visible()) {
    BringToFront();
  }
  ArchiveWritten(inputs.archivePath);
  RunEnded();
}

void TForm1::Backup1Click() {
  if (form2_ != nullptr) {
    form2_->BringToFront();
  }
}

void TForm1::Inhalt1Click() {
  if (form3_ != nullptr) {
    form3_->ShowFor(Edit3.Text());
  }
}

void TForm1::Beenden1Click() {
  Close();
}

void TForm1::ber1Click() {
  GroupBox1.Move(0, 0);
  GroupBox1.Show();
  GroupBox1.BringToFront();
}

void TForm1::Button3Click() {
  GroupBox1.Hide();
}

void TForm1::CheckBox1Click() {
  EnableBackupOnlyItems();
}

void TForm1::FileListBox1DropFiles(const std::vector<std::string>& paths) {
  const FileDrop drop = ReadDrop(paths);
  switch (drop.kind) {
    case FileDrop::Kind::Nothing:
      platform::ShowMessage(NothingDroppedMessage());
      break;
    case FileDrop::Kind::Folder:
      DirectoryListBox1.SetDirectory(drop.folder);
      break;
    case FileDrop::Kind::Files:
      DirectoryListBox1.SetDirectory(drop.folder);
      FileListBox1.SelectNames(drop.names);
      break;
    case FileDrop::Kind::Gathered:
      FileListBox1.SetFiles(drop.files);
      FileListBox1.SelectNames(FileListBox1.Names());
      Label2.SetShortenedCaption(GatheredFromText(drop.folders));
      Label2.Show();
      break;
  }
}

std::vector<platform::TMenuItem*> TForm1::BackupOnlyItems() {
  return {&Archivende1, &NeueEintraege1};
}

void TForm1::EnableBackupOnlyItems() {
  for (platform::TMenuItem* item : BackupOnlyItems()) {
    item->SetEnabled(CheckBox1.Checked() && !running_);
  }
}

bool TForm1::FormCloseQuery() {
  if (closeWait_.Running()) {
    return false;  // an earlier close waits already and closes the window
  }
  // A run is never cut off in the middle of writing: the window closes once every run of
  // both windows has ended and shown its summary; meanwhile the windows stay usable.
  if (RunsGoing()) {
    StatusBar1.SetSimpleText(CloseWaitsText());
    while (RunsGoing()) {
      closeWait_.Run();
    }
  }
  return true;
}

bool TForm1::RunsGoing() const {
  return running_ || (form2_ != nullptr && form2_->Running()) ||
         (form3_ != nullptr && form3_->Running());
}

void TForm1::RunEnded() {
  if (closeWait_.Running()) {
    closeWait_.Quit();
  }
}

}  // namespace sw::ui
