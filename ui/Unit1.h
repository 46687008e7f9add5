// The main window (TForm1): the import of the files picked into an archive, in place.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
class TForm3;

// The main window: the target archive, the folder trio to pick the files, the backup switch,
// the import button with its progress bar, the info panel, and the menu to the restore window
// with the switches that let an import grow the archive and add entries to it.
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
  // The contents window, which "Inhalt ..." shows, which reads an archive anew after a run of
  // this window or the restore window wrote into it, and whose run a close waits for too.
  void SetContentsWindow(TForm3* form3);
  // Whether an import run is going (from its start until ImportDone has returned).
  bool Running() const noexcept { return running_; }

  // The controls, named as the user's guide and the tests name them, and the part each plays
  // (the restore window's are in Unit2.h):
  //   Label1, Edit3       "Ziel-IMG-Datei:", the path of the archive (.img) to import into
  //   Button1             "...", picks that archive with OpenDialog1 ("IMG Dateien (*.img)")
  //   DriveComboBox1      the drive box: the volume the folder list is on
  //   DirectoryListBox1   the folder list: the folders down to the one whose files are listed
  //   FileListBox1        the file list: that folder's files, the selected ones are imported;
  //                       files and folders dropped on it from the file manager are picked as
  //                       if in the window (ui/FileDrop.h)
  //   Label2              above the file list while it shows files dropped from several
  //                       folders: which folders; hidden otherwise
  //   CheckBox1           "Backup der ersetzten Dateien erstellen", the backup switch
  //   Button2             "Import File(s)", starts the import of the selected files
  //   ProgressBar1        the import's progress, file by file
  //   GroupBox1, Memo1    "Infos", the info panel and its text, shown over the window
  //   Button3             "Info ausblenden", hides the info panel
  //   StatusBar1          the credit line; while a close waits for runs, that it waits
  //   MainMenu1           the menu bar: Datei1 "Datei" with Backup1 "Backup ..." (shows the
  //                       restore window), Inhalt1 "Inhalt ..." (shows the contents window for
  //                       the archive of Edit3), Archivende1 "Zu große Dateien ans Archivende
  //                       schreiben" (the switch that lets an import grow the archive),
  //                       NeueEintraege1 "Dateien ohne Eintrag als neue Einträge anhängen"
  //                       (the switch that lets an import add entries) and Beenden1 "Beenden"
  //                       (closes the program); N1 "?" with ber1 "Über ..." (shows the info
  //                       panel)
  platform::TMainMenu MainMenu1;
  platform::TMenuItem Datei1;
  platform::TMenuItem Backup1;
  platform::TMenuItem Inhalt1;
  platform::TMenuItem Archivende1;
  platform::TMenuItem NeueEintraege1;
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
  platform::TLabel Label2;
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
  void Inhalt1Click();
  void Beenden1Click();
  void ber1Click();
  void Button3Click();
  void CheckBox1Click();
  void FileListBox1DropFiles(const std::vector<std::string>& paths);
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
  // The "Datei" menu's items that only an import with backup can use (nothing undoes what they
  // do without a backup set): greyed while the backup switch is off and while an import runs,
  // each keeping its mark. Another such item joins the list and follows the rule.
  std::vector<platform::TMenuItem*> BackupOnlyItems();
  void EnableBackupOnlyItems();

  // Tells the contents window that a run wrote into the archive at archivePath.
  void ArchiveWritten(const std::string& archivePath);

  TForm2* form2_ = nullptr;
  TForm3* form3_ = nullptr;
  bool running_ = false;
  // A close waits in here until every run of both windows has ended.
  platform::TEventLoop closeWait_;
};

}  // namespace sw::ui
