#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <system_error>

#include "platform/FileStream.h"
#include "platform/gui/FileListBox.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/WindowScene.h"

namespace sw::ui {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace): the scene's helpers
using sw::test::Messages;

QStringList Q(std::initializer_list<std::string> texts) {
  QStringList list;
  for (const std::string& text : texts) {
    list.append(QString::fromStdString(text));
  }
  return list;
}

// The run controls that Button2Click disables and ImportDone enables again.
void ExpectRunControlsEnabled(const TForm1& form, bool enabled) {
  EXPECT_EQ(form.Button1->isEnabled(), enabled);
  EXPECT_EQ(form.Button2->isEnabled(), enabled);
  EXPECT_EQ(form.CheckBox1->isEnabled(), enabled);
  // These stay usable during a run.
  EXPECT_TRUE(form.Edit3->isEnabled());
  EXPECT_TRUE(form.FileListBox1->isEnabled());
}

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    form.show();
    OpenFolder(form, scene.mods);
  }

  void StartImport(const std::string& archive, const Names& selected) {
    form.Edit3->setText(QString::fromStdString(archive));
    Select(*form.FileListBox1, selected);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
  }

  WindowScene scene;
  TestForm1 form;
};

TEST_F(MainWindowTest, ImportWithoutAnExistingArchiveShowsTheNotFoundMessageAndStartsNothing) {
  for (const std::string& path : {std::string(), scene.folder / "fehlt.img", scene.mods.string()}) {
    Messages().Clear();
    form.Edit3->setText(QString::fromStdString(path));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    EXPECT_EQ(Messages().Texts(), Q({"Datei \"" + path + "\" konnte nicht gefunden werden!"}));
    EXPECT_EQ(form.WorkersMade, 0);
    ExpectRunControlsEnabled(form, true);
  }
}

TEST_F(MainWindowTest, WholeImportWritesTheFitsKeepsTheBackupSetAndReportsInOrder) {
  StartImport(scene.archive.img, {"bridge.txd", "car.txd", "unknown.txd"});
  ExpectRunControlsEnabled(form, false);
  ASSERT_TRUE(WaitForRun(form));

  EXPECT_EQ(
      Messages().Texts(),
      Q({"Es sind 2 Fehler aufgetreten! Dateien: bridge.txd, unknown.txd, ", "1 Texturen ersetzt!",
         "Die Backups der ersetzten Dateien finden Sie im Ordner \"" + scene.backupFolder + "\""}));
  EXPECT_EQ(Messages().Captions(), QStringList(3, QStringLiteral("Brask - Sektorwerk")));
  EXPECT_EQ(form.ErrorListText, "bridge.txd, unknown.txd, ");

  // car.txd in its slot, followed by the rest of the old slot; nothing else changed.
  std::string expected = scene.original;
  expected.replace(2048, scene.car.size(), scene.car);
  EXPECT_EQ(scene.Data(), expected);

  // The old bytes of both entries that had a slot, and the directory's copy.
  EXPECT_EQ(AllNames(scene.backupFolder), (Names{"bridge.txd", "car.txd"}));
  EXPECT_EQ(sw::test::ReadBytes(scene.backupFolder + "/car.txd"), scene.OriginalSlot(1, 2));
  EXPECT_EQ(sw::test::ReadBytes(scene.backupFolder + "/bridge.txd"), scene.OriginalSlot(3, 1));
  EXPECT_EQ(sw::test::ReadBytes(scene.dirBackup), sw::test::ReadBytes(scene.archive.dir));

  EXPECT_TRUE(form.Edit3->text().isEmpty());
  ExpectRunControlsEnabled(form, true);
  // The bar went to the run's length and is back at 0.
  EXPECT_EQ(form.ProgressBar1->maximum(), 3);
  EXPECT_EQ(form.ProgressBar1->value(), 0);
  // The file list keeps its folder and selection.
  EXPECT_EQ(form.FileListBox1->Folder(), scene.mods);
  EXPECT_EQ(form.FileListBox1->SelectedNames(), (Names{"bridge.txd", "car.txd", "unknown.txd"}));
}

TEST_F(MainWindowTest, ImportWithoutBackupKeepsNoSetAndShowsNoFolderMessage) {
  form.CheckBox1->setChecked(false);
  StartImport(scene.archive.img, {"tree.dff"});
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(Messages().Texts(), Q({"1 Texturen ersetzt!"}));
  EXPECT_FALSE(fs::exists(scene.backupFolder));
  EXPECT_FALSE(fs::exists(scene.dirBackup));
  EXPECT_FALSE(form.CheckBox1->isChecked());
}

TEST_F(MainWindowTest, ImportWithNothingSelectedStillEndsWithTheBackupFolderMessage) {
  StartImport(scene.archive.img, {});
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(Messages().Texts(),
            Q({"0 Texturen ersetzt!", "Die Backups der ersetzten Dateien finden Sie im Ordner \"" +
                                          scene.backupFolder + "\""}));
  EXPECT_EQ(scene.Data(), scene.original);
}

TEST_F(MainWindowTest, ArchiveHeldByAnotherOpenerAbortsTheRunAndSaysSo) {
  {
    const platform::FileStream held(scene.archive.img, platform::OpenMode::ReadExisting);
    StartImport(scene.archive.img, {"car.txd", "tree.dff"});
    ASSERT_TRUE(WaitForRun(form));
  }
  const QStringList texts = Messages().Texts();
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0], QStringLiteral("0 Texturen ersetzt!"));
  EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Der Vorgang wurde abgebrochen: ")));
  EXPECT_TRUE(texts[1].contains(QString::fromStdString(scene.archive.img)))
      << texts[1].toStdString();
  EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Die Backups der ersetzten Dateien")));
  EXPECT_EQ(scene.Data(), scene.original);
  ExpectRunControlsEnabled(form, true);
  EXPECT_EQ(form.ProgressBar1->value(), 0);
}

TEST_F(MainWindowTest, ARelativeArchivePathIsTakenFromTheFolderTheProgramStartedIn) {
  const fs::path before = fs::current_path();
  fs::current_path(scene.folder.Path());
  TestForm1 started;  // started in the scene's folder
  fs::current_path(before);
  started.show();
  OpenFolder(started, scene.mods);
  started.Edit3->setText(QStringLiteral("gta3.img"));
  Select(*started.FileListBox1, {"tree.dff"});
  QTest::mouseClick(started.Button2, Qt::LeftButton);
  ASSERT_TRUE(WaitForRun(started));
  EXPECT_EQ(Messages().Texts(),
            Q({"1 Texturen ersetzt!", "Die Backups der ersetzten Dateien finden Sie im Ordner \"" +
                                          scene.backupFolder + "\""}));
  EXPECT_EQ(sw::test::ReadBytes(scene.backupFolder + "/tree.dff"), scene.OriginalSlot(4, 1));
}

TEST_F(MainWindowTest, AWorkerThatCannotBeCreatedLeavesTheWindowUsableAndSaysWhy) {
  form.MakeWorker = [](const jobs::ImportInputs&, jobs::RunRecord&,
                       jobs::ProgressSink&) -> std::unique_ptr<jobs::Importer> {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  StartImport(scene.archive.img, {"car.txd"});
  ASSERT_EQ(Messages().Texts().size(), 1);
  EXPECT_TRUE(Messages().Texts()[0].startsWith(
      QStringLiteral("Der Vorgang konnte nicht gestartet werden: ")));
  ExpectRunControlsEnabled(form, true);
  EXPECT_FALSE(form.Running());
  EXPECT_EQ(scene.Data(), scene.original);

  // The next press starts a run as usual.
  form.MakeWorker = nullptr;
  Messages().Clear();
  StartImport(scene.archive.img, {"car.txd"});
  ASSERT_TRUE(WaitForRun(form));
  EXPECT_EQ(Messages().Texts().value(0), QStringLiteral("1 Texturen ersetzt!"));
}

TEST_F(MainWindowTest, InfoPanelCoversTheControlsAndHidesAgain) {
  form.ber1->trigger();
  EXPECT_TRUE(form.GroupBox1->isVisible());
  EXPECT_EQ(form.GroupBox1->pos(), QPoint(0, 0));
  EXPECT_LE(form.GroupBox1->geometry().bottom(), form.StatusBar1->geometry().top());
  QTest::mouseClick(form.Button3, Qt::LeftButton);
  EXPECT_FALSE(form.GroupBox1->isVisible());
}

TEST_F(MainWindowTest, BrowseButtonTakesTheChosenPathAndCancelKeepsTheField) {
  sw::test::FileDialogs().Answer(scene.folder / "neu.img");  // need not exist
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(form.Edit3->text().toStdString(), scene.folder / "neu.img");
  sw::test::FileDialogs().Answer(std::nullopt);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(form.Edit3->text().toStdString(), scene.folder / "neu.img");
  EXPECT_EQ(sw::test::FileDialogs().Filters(),
            QStringList(2, QStringLiteral("IMG Dateien (*.img) (*.img)")));

  QTest::mouseClick(form.Button2, Qt::LeftButton);
  EXPECT_EQ(Messages().Texts(),
            Q({"Datei \"" + scene.folder / "neu.img" + "\" konnte nicht gefunden werden!"}));
}

TEST_F(MainWindowTest, ClosingDuringARunWaitsForItsEndAndItsSummary) {
  Gate gate;
  form.MakeWorker = [&gate](jobs::ImportInputs inputs, jobs::RunRecord& record,
                            jobs::ProgressSink& progress) {
    return std::make_unique<GatedImporter>(gate, std::move(inputs), record, progress);
  };
  StartImport(scene.archive.img, {"car.txd"});
  form.Beenden1->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.isVisible()) << "the window stays while the run goes on";
  EXPECT_TRUE(form.Running());

  gate.Open();
  ASSERT_TRUE(sw::test::SpinUntil([&] { return !form.isVisible(); }));
  EXPECT_EQ(Messages().Texts().value(0), QStringLiteral("1 Texturen ersetzt!"));
  std::string expected = scene.original;
  expected.replace(2048, scene.car.size(), scene.car);
  EXPECT_EQ(scene.Data(), expected);
}

}  // namespace
}  // namespace sw::ui
