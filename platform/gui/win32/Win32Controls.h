// The Win32 side of the controls: the window behind each, shared by the Win32 sources.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Controls.h"
#include "platform/gui/Menu.h"

// The Win32 side of the controls: the window behind each, made with CreateWindowExW at the
// given bounds scaled from 96 DPI to the screen's, and what the form's window procedure needs
// to route a notification to its control.

namespace sw::platform {

struct NativeControl {
  NativeControl() = default;
  NativeControl(const NativeControl&) = delete;
  NativeControl& operator=(const NativeControl&) = delete;
  // Destroys the window, unless its parent has done so already, and then its own font.
  ~NativeControl();

  HWND hwnd = nullptr;
  // A font of the control's own, in place of the window font (a label's smaller one).
  HFONT ownFont = nullptr;
  // The control it stands for: tests find a window's controls by their names through it.
  const TControl* control = nullptr;
  // Where children go: the window itself for a form or a group box.
  HWND client = nullptr;
  // A notification (WM_COMMAND's code) from this control.
  std::function<void(int code)> onCommand;
  // Enter in a list box, which a dialog's keyboard handling would take otherwise (Tab and the
  // other keys it leaves to the dialog's handling).
  std::function<void()> onEnter;
  // A key pressed in the control, before the control's own handling; true when it took the key.
  std::function<bool(WPARAM key)> onKeyDown;
  // Files dropped on the control (WM_DROPFILES): their paths as the program's 8-bit text.
  std::function<void(const std::vector<std::string>& paths)> onDropFiles;
  // A notification (WM_NOTIFY) from this control; its result is the message's.
  std::function<LRESULT(NMHDR& header)> onNotify;
  // A list box drawn by its form: its lines' levels.
  const TListBox* list = nullptr;
  // A form: shown once already (it is centred the first time), and whether closing ends the
  // program.
  TForm* form = nullptr;
  int clientWidth = 0;
  int clientHeight = 0;
  bool shownOnce = false;
  bool quitsOnClose = false;
  // A form's tab sequence, and the control that had the focus when the form was last left.
  std::vector<HWND> tabSequence;
  HWND keptFocus = nullptr;
};

// The command of a bar's first item; the others follow in the order they are made.
inline constexpr UINT FirstMenuCommand = 100;

struct NativeMenuItem {
  NativeMenuItem() = default;
  NativeMenuItem(const NativeMenuItem&) = delete;
  NativeMenuItem& operator=(const NativeMenuItem&) = delete;
  ~NativeMenuItem();

  HWND owner = nullptr;            // the form whose bar holds it
  HMENU menu = nullptr;            // the bar, or the menu an item on it opens
  HMENU parent = nullptr;          // the bar or menu it is an item of
  UINT place = 0;                  // its place there (items are only ever appended)
  UINT id = 0;                     // a plain item's command
  UINT* nextId = nullptr;          // the bar's counter of commands
  UINT ownIds = FirstMenuCommand;  // the bar's own counter
  bool checkable = false;          // the system's menus keep a mark, not whether it may change
  std::string caption;
  std::function<void()> onClick;
};

namespace win32 {

// The program's own texts are UTF-8; names from the disk are in the ANSI code page. Text for
// the screen is read by win32::ScreenText's rule: UTF-8 sequences as UTF-8, other bytes in the
// ANSI code page.
std::wstring Widen(const std::string& text);
// What the user typed or chose, as the disk layer's 8-bit text (the ANSI code page), and such
// text for an edit field, so that it reads back the same. No character stands in for another
// ("o" for "ő"): one without a byte in the code page becomes "?", which names no file.
std::string Narrow(const std::wstring& text);
std::wstring WidenAnsi(const std::string& text);
// Program text read back from the screen (UTF-8).
std::string NarrowUtf8(const std::wstring& text);
// A length in 96-DPI pixels on the screen's DPI, and back.
int Scale(int pixels);
int Unscale(int pixels);

HWND Window(const TControl& control);
// A window's text (a caption, an edit field's text), of this process or another.
std::wstring WindowText(HWND hwnd);
// The control side of a window the controls made (kept in its user data); null for a window
// made by the system, such as a box's own parts.
NativeControl* NativeOf(HWND hwnd);
// A child control of a class of the system's at its bounds inside parent, with the program's
// font; a container (a group box) hands its children's notifications on to its form.
std::unique_ptr<NativeControl> MakeChild(const TWinControl& parent, const wchar_t* windowClass,
                                         const std::wstring& text, DWORD style, TRect bounds,
                                         DWORD exStyle = 0, bool isContainer = false);
// Sizes a form so that its client area (below its menu bar, if any) has its given size.
void FitClientArea(const NativeControl& form);
HWND ClientArea(const TWinControl& parent);

}  // namespace win32
}  // namespace sw::platform
