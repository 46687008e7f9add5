// The restore window (TForm2): a backup set written back into its archive.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "jobs/RunRecord.h"
#include "jobs/Workers.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/OpenDialog.h"
#include "ui/ProgressBarSink.h"

namespace sw::ui {

// The restore window: picks a backup set by its directory backup file and the archive to
// write it back into, and runs the restore. Not modal; its close box only hides it.
class TForm2 : public platform::TForm {
  std::filesystem::path startFolder_;

 public:
  TForm2();
  // No run may be going: the main window's close waits for it.
  ~TForm2() override;

  // Whether a restore run is going (from its start until RestoreDone has returned).
  bool Running() const noexcept { return running_; }

  // The controls, named as the user's guide and the tests name them, and the part each plays:
  //   Label1, Edit1       "Backup-Datei:", the set's directory backup file (.dirbak)
  //   Button1             "...", picks it with OpenDialog1 ("IMG BackupFile (*.dirbak)")
  //   Label2, Edit2       "IMG-Datei die wiederhergestellt werden soll:", the archive (.img)
  //   Button3             "...", picks it with OpenDialog2 ("GTA3 IMG File (*.img)")
  //   Button2             "Backup File!", starts the restore once both paths are given
  //   Button4             "Abbrechen", hides the window
  //   ProgressBar1        the restore's progress, copy by copy
  //   FileListBox1        never shown: the files of the backup folder that the set leads to
  platform::TEdit Edit1;
  platform::TButton Button1;
  platform::TButton Button2;
  platform::TEdit Edit2;
  platform::TButton Button3;
  platform::TFileListBox FileListBox1;
  platform::TButton Button4;
  platform::TProgressBar ProgressBar1;
  platform::TLabel Label1;
  platform::TLabel Label2;
  platform::TOpenDialog OpenDialog1;
  platform::TOpenDialog OpenDialog2;

 private:
  // Declared before the record and the worker, which report into it: it outlives them.
  ProgressBarSink progress_;

 public:
  // The run record of the latest restore and its worker.
  jobs::RunRecord Record;
  std::unique_ptr<jobs::backupper> RestoreThread;

  // Event handlers.
  void FormShow();
  void Edit1Change();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void RestoreDone();

  // After RestoreDone has shown its summary and made the window usable again (and brought it
  // to the front, when it is shown).
  std::function<void()> OnRunFinished;
  // When the window is destroyed, so that no one keeps a reference to it.
  std::function<void()> OnDestroy;

 protected:
  // Where the window's worker reports its progress: onto ProgressBar1.
  jobs::ProgressSink& Progress() noexcept { return progress_; }
  // Creates the worker of a run (suspended). Fails with std::system_error when the system
  // cannot create its thread.
  virtual std::unique_ptr<jobs::backupper> CreateBackupper(jobs::RestoreInputs inputs);

 private:
  void SetRunControlsEnabled(bool enabled);
  // Starts a restore of the set of dirBackup into archive (also over entries changed since the
  // import, when asked): whether it started. Its end is RestoreDone.
  bool StartRun(const std::string& dirBackup, const std::string& archive, bool overwriteChanged);
  // Makes the window usable again after its last run.
  void EndRun();

  bool running_ = false;
};

}  // namespace sw::ui
