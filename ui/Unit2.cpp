// The restore window's controls laid out, and its handlers: the two paths and the restore.
#include "ui/Unit2.h"

#include <cassert>

#include "jobs/BackupSet.h"
#include "jobs/RestoreJob.h"
#include "platform/gui/MessageBox.h"
#include "ui/PathInput.h"
#include "ui/Runs.h"

namespace sw::ui {

using platform::ListSelection;

TForm2::TForm2()
    : TForm("Form2", "Backup IMG ", 246, 158),
      startFolder_(std::filesystem::current_path()),
      Edit1(*this, "Edit1", {8, 24, 185, 21}),
      Button1(*this, "Button1", {200, 27, 35, 17}, "..."),
      Button2(*this, "Button2", {80, 128, 75, 25}, "Backup File!"),
      Edit2(*this, "Edit2", {8, 72, 185, 21}),
      Button3(*this, "Button3", {200, 75, 35, 17}, "..."),
      FileListBox1(*this, "FileListBox1", {8, 160, 145, 25}, 13, ListSelection::Single),
      Button4(*this, "Button4", {160, 128, 75, 25}, "Abbrechen"),
      ProgressBar1(*this, "ProgressBar1", {8, 104, 225, 16}, platform::BarStyle::Blocks),
      Label1(*this, "Label1", {8, 8, 68, 13}, "Backup-Datei:"),
      Label2(*this, "Label2", {8, 56, 206, 13}, "IMG-Datei die wiederhergestellt werden soll:"),
      OpenDialog1(*this, "IMG BackupFile (*.dirbak)|*.dirbak"),
      OpenDialog2(*this, "GTA3 IMG File (*.img)|*.img"),
      progress_(ProgressBar1) {
  FileListBox1.SetFolder(startFolder_);
  FileListBox1.Hide();
  // Both paths before the buttons that use them; Escape is "Abbrechen".
  SetTabOrder({&Edit1, &Button1, &Edit2, &Button3, &Button2, &Button4});
  SetCancelButton(&Button4);

  OnShow = [this] { FormShow(); };
  Edit1.OnChange = [this] { Edit1Change(); };
  Edit2.OnChange = [this] { Edit1Change(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  Button4.OnClick = [this] { Button4Click(); };
}

TForm2::~TForm2() {
  if (OnDestroy) {
    OnDestroy();
  }
  assert(!running_ && "a window is destroyed only once its run has ended");
}

std::unique_ptr<jobs::backupper> TForm2::CreateBackupper(jobs::RestoreInputs inputs) {
  return std::make_unique<jobs::backupper>(std::move(inputs), Record, progress_);
}

void TForm2::FormShow() {
  Edit1.Clear();
  Edit2.Clear();
  Button2.SetEnabled(false);
}

void TForm2::Edit1Change() {
  if (!Edit1.Text().empty() && !Edit2.Text().empty()) {
    Button2.SetEnabled(true);
  }
}

void TForm2::Button1Click() {
  if (BrowseInto(OpenDialog1, Edit1)) {
    // Read anew, also when it is the folder shown already: the set as it is now.
    FileListBox1.SetFolder(jobs::BackupFolderOfDirBackup(OpenDialog1.FileName()));
  }
}

void TForm2::Button3Click() {
  BrowseInto(OpenDialog2, Edit2);
}

void TForm2::Button2Click() {
  const std::string typedSet = Edit1.Text();
  const std::string dirBackup = ResolveTypedPath(typedSet, startFolder_);
  if (const std::string problem = SetFieldProblem(typedSet, dirBackup); !problem.empty()) {
    platform::ShowMessage(problem);
    return;
  }
  const std::string typedArchive = Edit2.Text();
  const std::string archive = ResolveTypedPath(typedArchive, startFolder_);
  if (const std::string problem = ArchiveFieldProblem(typedArchive, archive); !problem.empty()) {
    platform::ShowMessage(problem);
    return;
  }

  SetRunControlsEnabled(false);
  if (!StartRun(dirBackup, archive, false)) {
    SetRunControlsEnabled(true);
  }
}

bool TForm2::StartRun(const std::string& dirBackup, const std::string& archive,
                      bool overwriteChanged) {
  std::unique_ptr<jobs::backupper> worker = CreateWorker([&] {
    // The run works on the backup folder of this directory backup file as it is now,
    // whatever the hidden list showed before.
    jobs::RestoreInputs inputs = jobs::TakeRestoreInputs(dirBackup, archive);
    inputs.overwriteChanged = overwriteChanged;
    FileListBox1.SetFolder(inputs.backupFolder);
    return CreateBackupper(std::move(inputs));
  });
  if (!worker) {
    return false;
  }
  RestoreThread = std::move(worker);
  running_ = true;
  Launch(*RestoreThread, [this] { RestoreDone(); });
  return true;
}

void TForm2::Button4Click() {
  Hide();
}

void TForm2::RestoreDone() {
  ShowRunSummary(Record, *RestoreThread);
  // Entries changed since the import were left as they are; the user may want the originals
  // back all the same. The second run starts once this one's worker has ended.
  const jobs::RestoreInputs& ran = RestoreThread->Inputs();
  if (const std::string question = jobs::OverwriteQuestion(Record);
      !ran.overwriteChanged && !question.empty() && platform::AskQuestion(question)) {
    Post([this, dirBackup = ran.dirBackupPath, archive = ran.archivePath] {
      if (!StartRun(dirBackup, archive, true)) {
        EndRun();
      }
    });
    return;
  }
  EndRun();
}

void TForm2::EndRun() {
  ProgressBar1.SetPosition(0);
  SetRunControlsEnabled(true);
  Edit1.Clear();
  Edit2.Clear();
  running_ = false;
  // The focus left with the controls the run disabled, and the summary's boxes took the
  // window's activation: it gets both back, unless it was hidden meanwhile (then the main
  // window takes them, through OnRunFinished).
  if (Visible()) {
    BringToFront();
  }
  if (OnRunFinished) {
    OnRunFinished();
  }
}

void TForm2::SetRunControlsEnabled(bool enabled) {
  for (platform::TControl* control :
       {static_cast<platform::TControl*>(&Button1), static_cast<platform::TControl*>(&Button2),
        static_cast<platform::TControl*>(&Button3), static_cast<platform::TControl*>(&Button4),
        static_cast<platform::TControl*>(&Edit1), static_cast<platform::TControl*>(&Edit2)}) {
    control->SetEnabled(enabled);
  }
}

}  // namespace sw::ui
