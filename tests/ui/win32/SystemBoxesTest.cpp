// The system's own boxes as the program shows them on Win32: the message box and the open
// dialog, each driven from a second thread while the UI thread waits in the box, as a person
// would answer it.
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/OpenDialog.h"
#include "platform/gui/win32/Win32Controls.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/win32/NativeWindows.h"

namespace sw::platform {
namespace {

using win32::NarrowUtf8;
using win32::Widen;
using win32::WindowText;

using test::win32::Children;
using test::win32::ClassOf;
using test::win32::IsClass;

// The dialog box this process shows, once it shows.
HWND WaitForDialog() {
  const auto end = std::chrono::steady_clock::now() + test::WaitBound;
  while (std::chrono::steady_clock::now() < end) {
    HWND found = nullptr;
    EnumWindows(
        [](HWND hwnd, LPARAM data) {
          DWORD owner = 0;
          GetWindowThreadProcessId(hwnd, &owner);
          if (owner == GetCurrentProcessId() && IsWindowVisible(hwnd) != FALSE &&
              ClassOf(hwnd) == L"#32770") {
            *reinterpret_cast<HWND*>(data) = hwnd;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    if (found != nullptr) {
      return found;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return nullptr;
}

// Runs act on the dialog from a second thread while the code under test shows it; a dialog
// that does not show fails the test, one that act leaves open is cancelled.
class WhenDialogShown {
 public:
  explicit WhenDialogShown(std::function<void(HWND)> act)
      : thread_([act = std::move(act)] {
          HWND dialog = WaitForDialog();
          if (dialog == nullptr) {
            ADD_FAILURE() << "the box did not show";
            return;
          }
          act(dialog);
          if (IsWindow(dialog) != FALSE && IsWindowVisible(dialog) != FALSE) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
          }
          if (IsWindow(dialog) != FALSE && IsWindowVisible(dialog) != FALSE) {
            ADD_FAILURE() << "the box stayed open";
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
          }
        }) {}
  WhenDialogShown(const WhenDialogShown&) = delete;
  WhenDialogShown& operator=(const WhenDialogShown&) = delete;
  ~WhenDialogShown() { thread_.join(); }

 private:
  std::thread thread_;
};

// Presses a button of the dialog the way its click reports to the dialog.
void PressButton(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The program's own boxes while a test runs, the recorder and the script again after it.
class SystemBoxesTest : public ::testing::Test {
 protected:
  SystemBoxesTest() {
    app_.SetMessagePresenter(nullptr);
    app_.SetFileDialogPresenter(nullptr);
  }
  ~SystemBoxesTest() override {
    app_.SetMessagePresenter(std::make_unique<test::MessageRecorder>());
    app_.SetFileDialogPresenter(std::make_unique<test::ScriptedFileDialogs>());
  }

 private:
  TApplication& app_ = *TApplication::Instance();
};

struct SeenBox {
  std::string caption;
  std::string text;
  std::vector<std::string> buttons;
  bool icon = false;
};

SeenBox LookAt(HWND box) {
  SeenBox seen;
  seen.caption = NarrowUtf8(WindowText(box));
  for (HWND child : Children(box)) {
    const auto style = GetWindowLongPtrW(child, GWL_STYLE);
    if (IsWindowVisible(child) == FALSE) {
      continue;
    }
    if (IsClass(child, L"Button")) {
      seen.buttons.push_back(NarrowUtf8(WindowText(child)));
    } else if (IsClass(child, L"Static")) {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        seen.icon = seen.icon || SendMessageW(child, STM_GETICON, 0, 0) != 0;
      } else if (!WindowText(child).empty()) {
        seen.text = NarrowUtf8(WindowText(child));
      }
    }
  }
  return seen;
}

TEST_F(SystemBoxesTest, TheMessageBoxHasTheTitleAsCaptionNoIconAndOneButtonThatEnterOrEscPresses) {
  for (const int key : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(key == IDOK ? "Enter" : "Esc");
    SeenBox seen;
    {
      const WhenDialogShown answer([&](HWND box) {
        seen = LookAt(box);
        PressButton(box, key);
      });
      ShowMessage("Datei \"C:\\spiel\\gta3.img\" konnte nicht geöffnet werden");
    }
    EXPECT_EQ(seen.caption, TApplication::Instance()->Title());
    EXPECT_EQ(seen.text, "Datei \"C:\\spiel\\gta3.img\" konnte nicht geöffnet werden");
    EXPECT_EQ(seen.buttons.size(), 1U);
    EXPECT_FALSE(seen.icon);
  }
}

TEST_F(SystemBoxesTest, TheQuestionBoxHasNoIconTwoAnswersAndNeinAsTheDefault) {
  for (const int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer == IDYES ? "Ja" : "Nein");
    SeenBox seen;
    LRESULT defaultButton = 0;
    bool yes = false;
    {
      const WhenDialogShown reply([&](HWND box) {
        seen = LookAt(box);
        defaultButton = LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0));
        PressButton(box, answer);
      });
      yes = AskQuestion("Trotzdem die Originale zurückschreiben?");
    }
    EXPECT_EQ(yes, answer == IDYES);
    EXPECT_EQ(seen.caption, TApplication::Instance()->Title());
    EXPECT_EQ(seen.text, "Trotzdem die Originale zurückschreiben?");
    EXPECT_EQ(seen.buttons.size(), 2U);
    EXPECT_EQ(defaultButton, IDNO);
    EXPECT_FALSE(seen.icon);
  }
}

// The dialog's name field: a combo box with its own edit field, or a plain edit field.
HWND NameField(HWND dialog) {
  HWND field = GetDlgItem(dialog, cmb13);
  return field != nullptr ? field : GetDlgItem(dialog, edt1);
}

TEST_F(SystemBoxesTest, TheOpenDialogShowsItsFilterAndTakesATypedNameOfAFileThatDoesNotExist) {
  const test::TempFolder folder;
  const std::string typed = (folder.Path() / "neu.img").string();
  const TForm owner("Owner", "", 100, 100);
  TOpenDialog dialog(owner, "IMG Dateien (*.img)|*.img");
  std::vector<std::string> filters;
  bool named = false;
  {
    const WhenDialogShown answer([&](HWND box) {
      HWND types = GetDlgItem(box, cmb1);
      const auto count = SendMessageW(types, CB_GETCOUNT, 0, 0);
      for (LRESULT item = 0; item < count; ++item) {
        wchar_t text[256] = {};
        SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(text));
        filters.push_back(NarrowUtf8(text));
      }
      HWND name = NameField(box);
      named = name != nullptr;
      SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(typed).c_str()));
      PressButton(box, IDOK);
    });
    EXPECT_TRUE(dialog.Execute());
  }
  EXPECT_TRUE(named) << "the dialog has a name field";
  EXPECT_EQ(filters, std::vector<std::string>{"IMG Dateien (*.img)"});
  EXPECT_EQ(dialog.FileName(), typed);

  // Cancelled, it keeps the last name.
  {
    const WhenDialogShown answer([](HWND box) { PressButton(box, IDCANCEL); });
    EXPECT_FALSE(dialog.Execute());
  }
  EXPECT_EQ(dialog.FileName(), typed);
}

}  // namespace
}  // namespace sw::platform
