#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "jobs/RunRecord.h"
#include "jobs/Workers.h"
#include "platform/gui/Controls.h"
#include "platform/gui/DirectoryListBox.h"
#include "platform/gui/DriveComboBox.h"
#include "platform/gui/EventLoop.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/Menu.h"
#include "platform/gui/OpenDialog.h"
#include "ui/ProgressBarSink.h"

namespace sw::ui {

class TForm2;

// The main window: the target archive, the folder trio to pick the files, the backup switch,
// the import button with its progress bar, the info panel, and the menu to the restore window
// with the switch that lets an import grow the archive.
class TForm1 : public platform::TForm {
  std::filesystem::path startFolder_;

 public:
  TForm1();
  // No run may be going: a close waits for them.
  ~TForm1() override;

  // The restore window, which "Backup ..." shows and whose run a close waits for as well. The
  // link ends when that window is destroyed.
  void SetRestoreWindow(TForm2* form2);
  TForm2* RestoreWindow() const noexcept { return form2_; }
  // Whether an import run is going (from its start until ImportDone has returned).
  bool Running() const noexcept { return running_; }

  // The controls, named as the user's guide and the tests name them.
  platform::TMainMenu MainMenu1;
  platform::TMenuItem Datei1;
  platform::TMenuItem Backup1;
  platform::TMenuItem Archivende1;
  platform::TMenuItem Beenden1;
  platform::TMenuItem N1;
  platform::TMenuItem ber1;
  platform::TButton Button1;
  platform::TButton Button2;
  platform::TEdit Edit3;
  platform::TDriveComboBox DriveComboBox1;
  platform::TDirectoryListBox DirectoryListBox1;
  platform::TFileListBox FileListBox1;
  platform::TProgressBar ProgressBar1;
  platform::TGroupBox GroupBox1;
  platform::TButton Button3;
  platform::TMemo Memo1;
  platform::TCheckBox CheckBox1;
  platform::TLabel Label1;
  platform::TStatusBar StatusBar1;
  platform::TOpenDialog OpenDialog1;

 private:
  // Declared before the record and the worker, which report into it: it outlives them.
  ProgressBarSink progress_;

 public:
  // The run record of the latest import, its joined failure list and its worker.
  jobs::RunRecord Record;
  std::string ErrorListText;
  std::unique_ptr<jobs::Importer> ImportThread;

  // Event handlers.
  void Button1Click();
  void Button2Click();
  void ImportDone();
  void Backup1Click();
  void Beenden1Click();
  void ber1Click();
  void Button3Click();
  bool FormCloseQuery();

 protected:
  // Where the window's worker reports its progress: onto ProgressBar1.
  jobs::ProgressSink& Progress() noexcept { return progress_; }
  // Creates the worker of a run (suspended). Fails with std::system_error when the system
  // cannot create its thread.
  virtual std::unique_ptr<jobs::Importer> CreateImporter(jobs::ImportInputs inputs);

 private:
  bool RunsGoing() const;
  void RunEnded();

  TForm2* form2_ = nullptr;
  bool running_ = false;
  // A close waits in here until every run of both windows has ended.
  platform::TEventLoop closeWait_;
};

}  // namespace sw::ui
