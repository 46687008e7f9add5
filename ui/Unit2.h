#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>

#include "jobs/RunRecord.h"
#include "jobs/Workers.h"
#include "platform/gui/OpenDialog.h"
#include "platform/gui/ProgressBarSink.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace sw::platform {
class TFileListBox;
}  // namespace sw::platform

namespace sw::ui {

// The restore window: picks a backup set by its directory backup file and the archive to
// write it back into, and runs the restore. Not modal; its close box only hides it.
class TForm2 : public QWidget {
  Q_OBJECT

  // Declared before the worker, which reports into them: they outlive it.
  std::filesystem::path startFolder_;
  std::unique_ptr<platform::ProgressBarSink> progress_;

 public:
  explicit TForm2(QWidget* parent = nullptr);
  ~TForm2() override;

  // Whether a restore run is going (from its start until RestoreDone has returned).
  bool Running() const noexcept { return running_; }

  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPushButton* Button3 = nullptr;
  platform::TFileListBox* FileListBox1 = nullptr;
  QPushButton* Button4 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  platform::TOpenDialog OpenDialog1;
  platform::TOpenDialog OpenDialog2;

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

 signals:
  // RestoreDone has shown its summary and made the window usable again.
  void RunFinished();

 protected:
  // Where the window's worker reports its progress: onto ProgressBar1.
  jobs::ProgressSink& Progress() noexcept { return *progress_; }
  // Creates the worker of a run (suspended). Fails with std::system_error when the system
  // cannot create its thread.
  virtual std::unique_ptr<jobs::backupper> CreateBackupper(jobs::RestoreInputs inputs);

  void showEvent(QShowEvent* event) override;

 private:
  void SetRunControlsEnabled(bool enabled);

  bool running_ = false;
  bool centred_ = false;
};

}  // namespace sw::ui
