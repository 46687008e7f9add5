#pragma once

#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <string>

#include "jobs/RunRecord.h"
#include "jobs/Workers.h"
#include "platform/gui/OpenDialog.h"
#include "platform/gui/ProgressBarSink.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace sw::platform {
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
}  // namespace sw::platform

namespace sw::ui {

class TForm2;

// The main window: the target archive, the folder trio to pick the files, the backup switch,
// the import button with its progress bar, the info panel and the menu to the restore window.
class TForm1 : public QMainWindow {
  Q_OBJECT

  // Declared before the worker, which reports into them: they outlive it.
  std::filesystem::path startFolder_;
  std::unique_ptr<platform::ProgressBarSink> progress_;

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The restore window, which "Backup ..." shows; a close waits for its run as well.
  void SetRestoreWindow(TForm2* form2);
  // Whether an import run is going (from its start until ImportDone has returned).
  bool Running() const noexcept { return running_; }

  // The controls, named as the user's guide and the tests name them.
  QMenuBar* MainMenu1 = nullptr;
  QMenu* Datei1 = nullptr;
  QAction* Backup1 = nullptr;
  QAction* Beenden1 = nullptr;
  QMenu* N1 = nullptr;
  QAction* ber1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  platform::TDriveComboBox* DriveComboBox1 = nullptr;
  platform::TDirectoryListBox* DirectoryListBox1 = nullptr;
  platform::TFileListBox* FileListBox1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QPushButton* Button3 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLabel* Label1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  platform::TOpenDialog OpenDialog1;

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

 signals:
  // ImportDone has shown its summary and made the window usable again.
  void RunFinished();

 protected:
  // Where the window's worker reports its progress: onto ProgressBar1.
  jobs::ProgressSink& Progress() noexcept { return *progress_; }
  // Creates the worker of a run (suspended). Fails with std::system_error when the system
  // cannot create its thread.
  virtual std::unique_ptr<jobs::Importer> CreateImporter(jobs::ImportInputs inputs);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls(QWidget* client);
  void CloseWhenIdle();

  TForm2* form2_ = nullptr;
  bool running_ = false;
  bool closeWhenIdle_ = false;
  bool centred_ = false;
};

}  // namespace sw::ui
