// The application object on Win32, with its message box (MessageBoxW), open-file dialog
// (GetOpenFileNameW) and folder dialog (SHBrowseForFolderW).
#include "platform/gui/Application.h"

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "platform/gui/Controls.h"
#include "platform/gui/win32/MessageLoop.h"
#include "platform/gui/win32/Win32Controls.h"
#include "platform/gui/win32/Win32UiThread.h"

namespace sw::platform {
namespace {

// The box of the system: centred on the screen, the caption given, no icon, one OK button
// that Enter and Esc press (or, for a question, "Ja" and "Nein"); modal for every window of the
// program.
class SystemMessageBox : public MessagePresenter {
 public:
  void Present(const std::string& caption, const std::string& text) override {
    MessageBoxW(nullptr, win32::Widen(text).c_str(), win32::Widen(caption).c_str(),
                MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
  }
  // The system's "Ja" and "Nein" (in the system's language), "Nein" the default that Enter
  // presses; the system's box of two answers has no cancel for Esc.
  bool Ask(const std::string& caption, const std::string& text) override {
    return MessageBoxW(nullptr, win32::Widen(text).c_str(), win32::Widen(caption).c_str(),
                       MB_YESNO | MB_DEFBUTTON2 | MB_TASKMODAL | MB_SETFOREGROUND) == IDYES;
  }
};

// The system's open dialog with one filter; a typed name of a file that does not exist is
// taken as well.
class SystemFileDialog : public FileDialogPresenter {
 public:
  std::optional<std::string> ChooseFile(const TForm* owner, const FileFilter& filter) override {
    std::wstring filters = win32::Widen(filter.name);
    filters += L'\0';
    filters += win32::Widen(filter.pattern);
    filters += L'\0';
    filters += L'\0';
    std::vector<wchar_t> file(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner != nullptr ? win32::Window(*owner) : nullptr;
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    if (GetOpenFileNameW(&dialog) == FALSE) {
      return std::nullopt;
    }
    return win32::Narrow(file.data());
  }

  std::optional<std::string> ChooseFolder(const TForm* owner, const std::string& title) override {
    // The dialog's folder tree is made of the shell's objects, which want COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring wideTitle = win32::Widen(title);
    BROWSEINFOW browse{};
    browse.hwndOwner = owner != nullptr ? win32::Window(*owner) : nullptr;
    browse.lpszTitle = wideTitle.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    std::optional<std::string> chosen;
    if (LPITEMIDLIST folder = SHBrowseForFolderW(&browse)) {
      std::vector<wchar_t> path(32768, L'\0');
      if (SHGetPathFromIDListEx(folder, path.data(), static_cast<DWORD>(path.size()), 0) != FALSE) {
        chosen = win32::Narrow(path.data());
      }
      CoTaskMemFree(folder);
    }
    if (SUCCEEDED(com)) {
      CoUninitialize();
    }
    return chosen;
  }
};

// The application that Instance() finds: one per program.
TApplication*& Current() {
  static TApplication* current = nullptr;
  return current;
}

}  // namespace

// While the application lives, its thread is the UI thread that workers hand their completion
// handlers to.
struct TApplication::Native {
  Win32UiThread uiThread;
  UiThreadInstallation uiThreadInstallation{uiThread};
};

TApplication::TApplication(int& /*argc*/, char** /*argv*/)
    : native_(std::make_unique<Native>()),
      messages_(std::make_unique<SystemMessageBox>()),
      fileDialogs_(std::make_unique<SystemFileDialog>()) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC =
      ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES;
  InitCommonControlsEx(&controls);
  Current() = this;
}

TApplication::~TApplication() {
  Current() = nullptr;
}

TApplication* TApplication::Instance() {
  return Current();
}

void TApplication::SetMessagePresenter(std::unique_ptr<MessagePresenter> presenter) {
  messages_ = presenter ? std::move(presenter) : std::make_unique<SystemMessageBox>();
}

void TApplication::SetFileDialogPresenter(std::unique_ptr<FileDialogPresenter> presenter) {
  fileDialogs_ = presenter ? std::move(presenter) : std::make_unique<SystemFileDialog>();
}

int TApplication::Run(TForm& mainForm) {
  mainForm.Native().quitsOnClose = true;
  mainForm.Show();
  win32::HandleMessagesUntil([] { return false; });
  return 0;
}

}  // namespace sw::platform
