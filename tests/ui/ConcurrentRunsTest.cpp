#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/gui/FileListBox.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/WindowScene.h"

namespace sw::ui {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace): the scene's helpers
using sw::test::Messages;

// Opens a gate when the test ends, also when it ends early, so that no worker waits forever.
struct OpenAtEnd {
  Gate& gate;
  ~OpenAtEnd() { gate.Open(); }
};

// An import in the main window and a restore in the restore window, each held at its start
// until both are going: the windows stay usable meanwhile, and both runs end with their own
// results and summaries.
TEST(ConcurrentRuns, ImportAndRestoreRunAtTheSameTimeWithoutBlockingTheWindows) {
  WindowScene imported;  // gets a backup set first, which the restore then writes back
  WindowScene target;    // the import of the concurrent run goes here

  Gate importGate;
  Gate restoreGate;
  TestForm1 form1;
  TestForm2 form2;
  const OpenAtEnd releaseImport{importGate};
  const OpenAtEnd releaseRestore{restoreGate};
  form1.SetRestoreWindow(&form2);
  form1.show();

  OpenFolder(form1, imported.mods);
  form1.Edit3->setText(QString::fromStdString(imported.archive.img));
  Select(*form1.FileListBox1, {"car.txd"});
  QTest::mouseClick(form1.Button2, Qt::LeftButton);
  ASSERT_TRUE(WaitForRun(form1));
  Messages().Clear();

  form1.MakeWorker = [&importGate](jobs::ImportInputs inputs, jobs::RunRecord& record,
                                   jobs::ProgressSink& progress) {
    return std::make_unique<GatedImporter>(importGate, std::move(inputs), record, progress);
  };
  form2.MakeWorker = [&restoreGate](jobs::RestoreInputs inputs, jobs::RunRecord& record,
                                    jobs::ProgressSink& progress) {
    return std::make_unique<GatedBackupper>(restoreGate, std::move(inputs), record, progress);
  };

  OpenFolder(form1, target.mods);
  form1.Edit3->setText(QString::fromStdString(target.archive.img));
  Select(*form1.FileListBox1, {"tree.dff", "unknown.txd"});
  QTest::mouseClick(form1.Button2, Qt::LeftButton);

  form1.Backup1->trigger();
  form2.Edit1->setText(QString::fromStdString(imported.dirBackup));
  form2.Edit2->setText(QString::fromStdString(imported.archive.img));
  QTest::mouseClick(form2.Button2, Qt::LeftButton);
  ASSERT_TRUE(form1.Running());
  ASSERT_TRUE(form2.Running());

  // Both runs are going; the UI thread handles events and the windows answer.
  bool timerFired = false;
  QTimer::singleShot(0, [&] { timerFired = true; });
  EXPECT_TRUE(sw::test::SpinUntil([&] { return timerFired; }));
  form1.ber1->trigger();
  EXPECT_TRUE(form1.GroupBox1->isVisible());
  QTest::mouseClick(form1.Button3, Qt::LeftButton);
  // Typing into the archive field during the run does not change the run's archive.
  QTest::keyClicks(form1.Edit3, "x");
  EXPECT_TRUE(Messages().Texts().isEmpty());

  restoreGate.Open();
  ASSERT_TRUE(WaitForRun(form2));
  EXPECT_TRUE(form1.Running()) << "the import is still held";
  importGate.Open();
  ASSERT_TRUE(WaitForRun(form1));

  EXPECT_EQ(Messages().Texts(),
            (QStringList{
                QStringLiteral("1 Texturen ersetzt!"),
                QStringLiteral("Es sind 1 Fehler aufgetreten! Dateien: unknown.txd, "),
                QStringLiteral("1 Texturen ersetzt!"),
                QString::fromStdString("Die Backups der ersetzten Dateien finden Sie im Ordner \"" +
                                       target.backupFolder + "\"")}));
  EXPECT_EQ(imported.Data(), imported.original);
  EXPECT_FALSE(fs::exists(imported.backupFolder));
  std::string expected = target.original;
  expected.replace(std::size_t{4} * 2048, target.tree.size(), target.tree);
  EXPECT_EQ(target.Data(), expected);
  EXPECT_EQ(sw::test::ReadBytes(target.backupFolder + "/tree.dff"), target.OriginalSlot(4, 1));
}

}  // namespace
}  // namespace sw::ui
