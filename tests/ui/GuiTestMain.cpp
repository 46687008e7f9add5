// The main of every GUI test program: the program's application object without a display, its
// message boxes recorded and its file dialogs scripted, then GoogleTest.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/Application.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Screen.h"

namespace {

// Resets the recorder and the script before every test, so that no test sees another's.
class ResetPresenters : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*info*/) override {
    sw::test::Messages().Clear();
    sw::test::FileDialogs().Clear();
  }
};

}  // namespace

int main(int argc, char** argv) {
  sw::test::PrepareToolkit();
  ::testing::InitGoogleTest(&argc, argv);
  sw::platform::TApplication app(argc, argv);
  sw::test::PrepareApplication(app);
  app.SetTitle("Brask - Sektorwerk");
  app.SetMessagePresenter(std::make_unique<sw::test::MessageRecorder>());
  app.SetFileDialogPresenter(std::make_unique<sw::test::ScriptedFileDialogs>());
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetPresenters);
  return RUN_ALL_TESTS();
}
