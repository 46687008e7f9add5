#include "ui/Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>

#include "jobs/BackupSet.h"
#include "platform/FileSystem.h"
#include "platform/gui/ClassicFont.h"
#include "platform/gui/DirectoryListBox.h"
#include "platform/gui/DriveComboBox.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/FormPlacement.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Text.h"
#include "ui/ControlPlacement.h"
#include "ui/PathInput.h"
#include "ui/Unit2.h"
#include "ui/WindowTexts.h"

namespace sw::ui {
TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent),
      startFolder_(std::filesystem::current_path()),
      OpenDialog1(this, QStringLiteral("IMG Dateien (*.img)|*.img")) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("GTA3 - Sektorwerk Version 1.0 Beta"));
  platform::SetFixedFrame(this);
  setFont(platform::ClassicFont());

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  Datei1 = MainMenu1->addMenu(QStringLiteral("Datei"));
  Datei1->setObjectName(QStringLiteral("Datei1"));
  Backup1 = Datei1->addAction(QStringLiteral("Backup ..."));
  Backup1->setObjectName(QStringLiteral("Backup1"));
  Beenden1 = Datei1->addAction(QStringLiteral("Beenden"));
  Beenden1->setObjectName(QStringLiteral("Beenden1"));
  N1 = MainMenu1->addMenu(QStringLiteral("?"));
  N1->setObjectName(QStringLiteral("N1"));
  ber1 = N1->addAction(QStringLiteral("Über ..."));
  ber1->setObjectName(QStringLiteral("ber1"));
  setMenuBar(MainMenu1);

  // The client area below the menu; every control sits at fixed bounds inside it.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(313, 285);
  setCentralWidget(client);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  CreateControls(client);

  progress_ = std::make_unique<platform::ProgressBarSink>(ProgressBar1);
  DirectoryListBox1->SetFileList(FileListBox1);
  DriveComboBox1->SetDirList(DirectoryListBox1);
  DirectoryListBox1->SetDirectory(startFolder_);

  const auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
    connect(sender, signal, this, platform::Guarded([this, handler] { (this->*handler)(); }));
  };
  on(Button1, &QPushButton::clicked, &TForm1::Button1Click);
  on(Button2, &QPushButton::clicked, &TForm1::Button2Click);
  on(Button3, &QPushButton::clicked, &TForm1::Button3Click);
  on(Backup1, &QAction::triggered, &TForm1::Backup1Click);
  on(Beenden1, &QAction::triggered, &TForm1::Beenden1Click);
  on(ber1, &QAction::triggered, &TForm1::ber1Click);
}

void TForm1::CreateControls(QWidget* client) {
  Button1 = Place(new QPushButton(QStringLiteral("..."), client), "Button1", 272, 27, 33, 17);
  Button2 =
      Place(new QPushButton(QStringLiteral("Import File(s)"), client), "Button2", 232, 232, 75, 25);
  Edit3 = Place(new QLineEdit(client), "Edit3", 8, 24, 257, 21);
  DriveComboBox1 = Place(new platform::TDriveComboBox(client), "DriveComboBox1", 8, 192, 145, 19);
  DirectoryListBox1 =
      Place(new platform::TDirectoryListBox(client, 16), "DirectoryListBox1", 8, 56, 145, 129);
  FileListBox1 = Place(new platform::TFileListBox(client, 13), "FileListBox1", 160, 56, 145, 153);
  FileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);

  ProgressBar1 = Place(new QProgressBar(client), "ProgressBar1", 8, 240, 217, 16);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);

  GroupBox1 = Place(new QGroupBox(QStringLiteral("Infos"), client), "GroupBox1", 304, 0, 313, 265);
  GroupBox1->setAutoFillBackground(true);  // it covers the controls below it
  GroupBox1->hide();
  Button3 = Place(new QPushButton(QStringLiteral("Info ausblenden"), GroupBox1), "Button3", 216,
                  208, 91, 25);
  Memo1 = Place(new QPlainTextEdit(GroupBox1), "Memo1", 8, 24, 297, 177);
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setPlainText(InfoLines().join(QLatin1Char('\n')));
  QPalette face = Memo1->palette();
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  Memo1->setPalette(face);

  CheckBox1 = Place(new QCheckBox(QStringLiteral("Backup der ersetzten Dateien erstellen"), client),
                    "CheckBox1", 8, 216, 209, 17);
  CheckBox1->setChecked(true);
  Label1 = PlaceLabel(new QLabel(QStringLiteral("Ziel-IMG-Datei:"), client), "Label1", 8, 8);

  StatusBar1 = Place(new QStatusBar(client), "StatusBar1", 0, 266, 313, 19);
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->showMessage(CreditLine());

  // The tab sequence of the window; the label and the status bar take no part in it.
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Edit3);
  setTabOrder(Edit3, DriveComboBox1);
  setTabOrder(DriveComboBox1, DirectoryListBox1);
  setTabOrder(DirectoryListBox1, FileListBox1);
  setTabOrder(FileListBox1, Button3);
  setTabOrder(Button3, Memo1);
  setTabOrder(Memo1, CheckBox1);
  ProgressBar1->setFocusPolicy(Qt::NoFocus);
  StatusBar1->setFocusPolicy(Qt::NoFocus);
}

TForm1::~TForm1() {
  // A run still going reports into this window: let it end while the window is whole.
  if (ImportThread) {
    ImportThread->WaitFor();
  }
}

void TForm1::SetRestoreWindow(TForm2* form2) {
  if (form2_ != nullptr) {
    disconnect(form2_, nullptr, this, nullptr);
  }
  form2_ = form2;
  if (form2_ != nullptr) {
    connect(form2_, &TForm2::RunFinished, this, &TForm1::CloseWhenIdle);
  }
}

std::unique_ptr<jobs::Importer> TForm1::CreateImporter(jobs::ImportInputs inputs) {
  return std::make_unique<jobs::Importer>(std::move(inputs), Record, *progress_);
}

void TForm1::Button1Click() {
  if (OpenDialog1.Execute()) {
    Edit3->setText(platform::ToQString(OpenDialog1.FileName()));
  }
}

void TForm1::Button2Click() {
  const std::string typed = platform::ToText(Edit3->text());
  const std::string archive = ResolveTypedPath(typed, startFolder_);
  if (!platform::FileExists(archive)) {
    platform::ShowMessage(NotFoundMessage(typed));
    return;
  }
  // The run's inputs, taken now: the fields stay enabled while it runs.
  jobs::ImportInputs inputs;
  inputs.archivePath = archive;
  inputs.backup = CheckBox1->isChecked();
  inputs.listFolder = FileListBox1->Folder().string();
  inputs.selectedNames = FileListBox1->SelectedNames();

  std::unique_ptr<jobs::Importer> worker;
  try {
    worker = CreateImporter(std::move(inputs));
  } catch (...) {
    // Nothing is disabled yet; the window stays as it was.
    platform::ShowMessage(StartFailedMessage(platform::ErrorText(std::current_exception())));
    return;
  }
  ImportThread = std::move(worker);
  Button1->setEnabled(false);
  Button2->setEnabled(false);
  CheckBox1->setEnabled(false);
  running_ = true;
  ImportThread->OnTerminate = [this](platform::TThread& /*worker*/) {
    platform::Guarded([this] { ImportDone(); })();
  };
  ImportThread->Resume();
}

void TForm1::ImportDone() {
  const jobs::ImportInputs& inputs = ImportThread->Inputs();
  ErrorListText.clear();
  if (Record.ErrorCount > 0) {
    ErrorListText = jobs::JoinErrorNames(Record);
    platform::ShowMessage(jobs::FailureMessage(Record, ErrorListText));
  }
  platform::ShowMessage(jobs::ReplacedMessage(Record));
  if (ImportThread->FatalException()) {
    platform::ShowMessage(jobs::AbortMessage(ImportThread->FatalMessage()));
  }
  if (inputs.backup) {
    platform::ShowMessage(
        jobs::BackupFolderMessage(jobs::BackupFolderOfArchive(inputs.archivePath)));
  }
  ProgressBar1->setValue(0);
  Button1->setEnabled(true);
  Button2->setEnabled(true);
  Edit3->clear();
  CheckBox1->setEnabled(true);
  running_ = false;
  emit RunFinished();
  CloseWhenIdle();
}

void TForm1::Backup1Click() {
  if (form2_ == nullptr) {
    return;
  }
  if (form2_->isMinimized()) {
    form2_->showNormal();
  }
  form2_->show();
  form2_->raise();
  form2_->activateWindow();
}

void TForm1::Beenden1Click() {
  close();
}

void TForm1::ber1Click() {
  GroupBox1->move(0, 0);
  GroupBox1->show();
  GroupBox1->raise();
}

void TForm1::Button3Click() {
  GroupBox1->setAutoFillBackground(true);  // it covers the controls below it
  GroupBox1->hide();
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!centred_ && !event->spontaneous()) {
    centred_ = true;
    platform::CentreOnScreen(this);
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A run is never cut off in the middle of writing: the window closes once every run of
  // both windows has ended and shown its summary.
  if (running_ || (form2_ != nullptr && form2_->Running())) {
    closeWhenIdle_ = true;
    StatusBar1->showMessage(CloseWaitsText());
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TForm1::CloseWhenIdle() {
  if (closeWhenIdle_ && !running_ && (form2_ == nullptr || !form2_->Running())) {
    closeWhenIdle_ = false;
    // After the completion handler has returned, so that its worker can end.
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

}  // namespace sw::ui
