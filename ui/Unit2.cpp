#include "ui/Unit2.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

#include "jobs/BackupSet.h"
#include "jobs/RestoreJob.h"
#include "platform/FileSystem.h"
#include "platform/gui/ClassicFont.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/FormPlacement.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Text.h"
#include "ui/ControlPlacement.h"
#include "ui/PathInput.h"
#include "ui/WindowTexts.h"

namespace sw::ui {
TForm2::TForm2(QWidget* parent)
    : QWidget(parent),
      startFolder_(std::filesystem::current_path()),
      OpenDialog1(this, QStringLiteral("IMG BackupFile (*.dirbak)|*.dirbak")),
      OpenDialog2(this, QStringLiteral("GTA3 IMG File (*.img)|*.img")) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Backup IMG "));
  platform::SetFixedFrame(this);
  setFixedSize(246, 158);
  setFont(platform::ClassicFont());
  // Only the main window ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);

  Edit1 = Place(new QLineEdit(this), "Edit1", 8, 24, 185, 21);
  Button1 = Place(new QPushButton(QStringLiteral("..."), this), "Button1", 200, 27, 35, 17);
  Button2 =
      Place(new QPushButton(QStringLiteral("Backup File!"), this), "Button2", 80, 128, 75, 25);
  Edit2 = Place(new QLineEdit(this), "Edit2", 8, 72, 185, 21);
  Button3 = Place(new QPushButton(QStringLiteral("..."), this), "Button3", 200, 75, 35, 17);
  FileListBox1 = Place(new platform::TFileListBox(this, 13), "FileListBox1", 8, 160, 145, 25);
  FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  FileListBox1->SetFolder(startFolder_);
  FileListBox1->hide();
  Button4 = Place(new QPushButton(QStringLiteral("Abbrechen"), this), "Button4", 160, 128, 75, 25);
  ProgressBar1 = Place(new QProgressBar(this), "ProgressBar1", 8, 104, 225, 16);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setFocusPolicy(Qt::NoFocus);
  // Drawn in blocks.
  ProgressBar1->setStyleSheet(QStringLiteral(
      "QProgressBar { border: 1px solid palette(mid); background: palette(base); }"
      "QProgressBar::chunk { background: palette(highlight); width: 6px; margin: 1px; }"));
  Label1 = PlaceLabel(new QLabel(QStringLiteral("Backup-Datei:"), this), "Label1", 8, 8);
  Label2 =
      PlaceLabel(new QLabel(QStringLiteral("IMG-Datei die wiederhergestellt werden soll:"), this),
                 "Label2", 8, 56);

  setTabOrder(Edit1, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Edit2);
  setTabOrder(Edit2, Button3);
  setTabOrder(Button3, Button4);

  progress_ = std::make_unique<platform::ProgressBarSink>(ProgressBar1);

  const auto on = [this](auto* sender, auto signal, void (TForm2::*handler)()) {
    connect(sender, signal, this, platform::Guarded([this, handler] { (this->*handler)(); }));
  };
  on(Edit1, &QLineEdit::textChanged, &TForm2::Edit1Change);
  on(Edit2, &QLineEdit::textChanged, &TForm2::Edit1Change);
  on(Button1, &QPushButton::clicked, &TForm2::Button1Click);
  on(Button2, &QPushButton::clicked, &TForm2::Button2Click);
  on(Button3, &QPushButton::clicked, &TForm2::Button3Click);
  on(Button4, &QPushButton::clicked, &TForm2::Button4Click);
}

TForm2::~TForm2() {
  // A run still going reports into this window: let it end while the window is whole.
  if (RestoreThread) {
    RestoreThread->WaitFor();
  }
}

std::unique_ptr<jobs::backupper> TForm2::CreateBackupper(jobs::RestoreInputs inputs) {
  return std::make_unique<jobs::backupper>(std::move(inputs), Record, *progress_);
}

void TForm2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window coming back from the task bar is no new showing.
  if (event->spontaneous()) {
    return;
  }
  if (!centred_) {
    centred_ = true;
    platform::CentreOnScreen(this);
  }
  platform::Guarded([this] { FormShow(); })();
}

void TForm2::FormShow() {
  Edit1->clear();
  Edit2->clear();
  Button2->setEnabled(false);
}

void TForm2::Edit1Change() {
  if (!Edit1->text().isEmpty() && !Edit2->text().isEmpty()) {
    Button2->setEnabled(true);
  }
}

void TForm2::Button1Click() {
  if (!OpenDialog1.Execute()) {
    return;
  }
  Edit1->setText(platform::ToQString(OpenDialog1.FileName()));
  // Read anew, also when it is the folder shown already: the set as it is now.
  FileListBox1->SetFolder(jobs::BackupFolderOfDirBackup(OpenDialog1.FileName()));
}

void TForm2::Button3Click() {
  if (OpenDialog2.Execute()) {
    Edit2->setText(platform::ToQString(OpenDialog2.FileName()));
  }
}

void TForm2::Button2Click() {
  const std::string typedSet = platform::ToText(Edit1->text());
  const std::string dirBackup = ResolveTypedPath(typedSet, startFolder_);
  if (!platform::FileExists(dirBackup)) {
    platform::ShowMessage(NotFoundMessage(typedSet));
    return;
  }
  const std::string typedArchive = platform::ToText(Edit2->text());
  const std::string archive = ResolveTypedPath(typedArchive, startFolder_);
  if (!platform::FileExists(archive)) {
    platform::ShowMessage(NotFoundMessage(typedArchive));
    return;
  }

  SetRunControlsEnabled(false);
  std::unique_ptr<jobs::backupper> worker;
  try {
    // The run works on the backup folder of this directory backup file as it is now,
    // whatever the hidden list showed before.
    jobs::RestoreInputs inputs = jobs::TakeRestoreInputs(dirBackup, archive);
    FileListBox1->SetFolder(inputs.backupFolder);
    worker = CreateBackupper(std::move(inputs));
  } catch (...) {
    SetRunControlsEnabled(true);
    platform::ShowMessage(StartFailedMessage(platform::ErrorText(std::current_exception())));
    return;
  }
  RestoreThread = std::move(worker);
  running_ = true;
  RestoreThread->OnTerminate = [this](platform::TThread& /*worker*/) {
    platform::Guarded([this] { RestoreDone(); })();
  };
  RestoreThread->Resume();
}

void TForm2::Button4Click() {
  hide();
}

void TForm2::RestoreDone() {
  if (Record.ErrorCount > 0) {
    const std::string errorList = jobs::JoinErrorNames(Record);
    platform::ShowMessage(jobs::FailureMessage(Record, errorList));
  }
  platform::ShowMessage(jobs::ReplacedMessage(Record));
  if (RestoreThread->FatalException()) {
    platform::ShowMessage(jobs::AbortMessage(RestoreThread->FatalMessage()));
  }
  ProgressBar1->setValue(0);
  SetRunControlsEnabled(true);
  Edit1->clear();
  Edit2->clear();
  running_ = false;
  emit RunFinished();
}

void TForm2::SetRunControlsEnabled(bool enabled) {
  for (QWidget* control : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
                           static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button4),
                           static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2)}) {
    control->setEnabled(enabled);
  }
}

}  // namespace sw::ui
