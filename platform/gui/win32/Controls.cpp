// The controls on Win32: native windows made with CreateWindowExW.
#include "platform/gui/Controls.h"

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "platform/gui/MessageBox.h"
#include "platform/gui/TextFit.h"
#include "platform/gui/win32/Focus.h"
#include "platform/gui/win32/Win32Controls.h"
#include "platform/win32/ScreenText.h"

namespace sw::platform {
namespace {

// Makes each control as a native window and leads the window's messages back to the C++ object
// behind it. MakeChild and MakeForm store a NativeControl pointer in the window's user data;
// FormProc and ControlProc fetch it with NativeOf and call the handlers that the constructors put
// there. A control's notification goes to its parent window, so a group box passes it to the same
// Notified that serves the forms. Positions and sizes are kept in pixels at 96 dpi and cross to
// the screen's through Scale and Unscale.
constexpr wchar_t FormClass[] = L"SektorwerkForm";

using win32::NativeOf;

// MS Sans Serif, or the face the system puts in its place, at a pixel height.
HFONT MakeClassicFont(int pixels) {
  // The minus sign asks for the height of the characters, not of the whole cell with its leading.
  // At 120 dpi, 11 pixels become 13.75, rounded to 14, so -14 is passed.
  return CreateFontW(-win32::Scale(pixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

// The window font of the program: MS Sans Serif, 8 point.
HFONT ClassicFont() {
  // Made once, at the first call, and shared by the controls; nobody may delete it.
  static const HFONT font = MakeClassicFont(WindowFontPixels);
  return font;
}

// The width in screen pixels, already scaled if the font is. The old font goes back into the
// device context before it is released, so that a caller may delete its trial font right away.
int TextWidth(HWND hwnd, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(hwnd);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size.cx;
}

// The height of a text line in screen pixels: ascent plus descent, without the leading between
// lines. The font is selected and put back as in TextWidth.
int TextHeight(HWND hwnd, HFONT font) {
  HDC dc = GetDC(hwnd);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return metrics.tmHeight;
}

// What a form does with the notifications of its controls, its menu and its own life.
LRESULT Notified(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto child = reinterpret_cast<HWND>(lParam);
      // A control sends its window handle in lParam and its notification code in the high word of
      // wParam; a menu sends no handle.
      if (child != nullptr) {
        NativeControl* native = NativeOf(child);
        if (native != nullptr && native->onCommand) {
          Guarded(native->onCommand)(static_cast<int>(HIWORD(wParam)));
        }
        return 0;
      }
      // A menu command: the item keeps its NativeMenuItem as its data.
      MENUITEMINFOW info{};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_DATA;
      // This may run for a group box, but the menu belongs to the top-level window.
      HWND top = GetAncestor(hwnd, GA_ROOT);
      // FALSE looks the item up by its command id, not its position, which also finds items inside
      // submenus. An item without data is passed over.
      if (GetMenuItemInfoW(GetMenu(top), LOWORD(wParam), FALSE, &info) && info.dwItemData != 0) {
        auto* item = reinterpret_cast<NativeMenuItem*>(info.dwItemData);
        if (item->onClick) {
          Guarded(item->onClick)();
        }
      }
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      NativeControl* native = header != nullptr ? NativeOf(header->hwndFrom) : nullptr;
      if (native != nullptr && native->onNotify) {
        // The answer leaves through a captured variable; it is still 0 if the handler throws
        // before it has one.
        LRESULT result = 0;
        Guarded([&] { result = native->onNotify(*header); })();
        return result;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Labels, check boxes, group boxes and the read-only memo on the button face.
      auto dc = reinterpret_cast<HDC>(wParam);
      // The background colour is painted behind the characters and the returned brush fills the
      // rest, so the two must be the same colour. The brush belongs to the system and is not to be
      // deleted.
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      NativeControl* native = NativeOf(item->hwndItem);
      // An item number of -1 comes from a box without rows that has the focus: there is no row to
      // draw.
      if (native == nullptr || native->list == nullptr || item->itemID == static_cast<UINT>(-1)) {
        return TRUE;
      }
      const bool selected = (item->itemState & ODS_SELECTED) != 0;
      // The whole row is painted first, which also wipes an old selection or focus mark; the text
      // then goes over it with a transparent background.
      FillRect(item->hDC, &item->rcItem,
               GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      SetBkMode(item->hDC, TRANSPARENT);
      SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      const auto& lines = native->list->Lines();
      // The level comes from the control's own lines, the text below from the native list. The
      // bound check covers a moment when the two differ in length.
      const int level = item->itemID < lines.size() ? lines[item->itemID].level : 0;
      RECT text = item->rcItem;
      // Each level indents by 8 pixels after a margin of 2: level 2 starts at 18 at 96 dpi.
      text.left += win32::Scale(2 + level * 8);
      const int length =
          static_cast<int>(SendMessageW(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0));
      // A failed length query gives -1, which becomes 0 here. The extra character is for the
      // terminator that LB_GETTEXT writes.
      std::wstring line(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
      SendMessageW(item->hwndItem, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(line.data()));
      DrawTextW(item->hDC, line.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      // The focus rectangle is drawn by inverting pixels, so it has to come after the fill and be
      // drawn once only.
      if ((item->itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(item->hDC, &item->rcItem);
      }
      return TRUE;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// Centres the frame in the primary monitor's work area, which leaves out the task bar. With an
// area from 0 to 1040 and a frame 400 high, the top is (1040 - 400) / 2 = 320.
void CentreOnScreen(HWND hwnd) {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(hwnd, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Deals with what concerns the form as a window and hands the rest to Notified.
LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  NativeControl* native = NativeOf(hwnd);
  // Messages sent while CreateWindowExW is still running arrive before MakeForm has stored the
  // pointer, and those sent by DestroyWindow after the destructor has cleared it; both get the
  // system's handling.
  if (native == nullptr || native->form == nullptr) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  TForm& form = *native->form;
  switch (message) {
    case WM_SHOWWINDOW:
      // Shown by the program (not restored from the task bar).
      if (wParam != FALSE && lParam == 0) {
        // Centred only the first time, so that a form hidden and shown again stays where the user
        // left it, and before OnShow, so that a handler that moves the form has the last word.
        if (!native->shownOnce) {
          native->shownOnce = true;
          CentreOnScreen(hwnd);
        }
        if (form.OnShow) {
          Guarded(form.OnShow)();
        }
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_ACTIVATE:
      // As a dialog does: the focus goes back to the control that had it when the window was
      // left, or to the first of its tab sequence; never to the window's frame, where the keys
      // would reach no control.
      if (LOWORD(wParam) == WA_INACTIVE) {
        win32::KeepFocus(*native);
      } else if (HIWORD(wParam) == 0) {
        // A high word other than 0 means that the window is activated while minimised; then the
        // focus is left alone.
        win32::FocusInside(*native);
      }
      // DefWindowProcW is not called, because it would set the focus to the form's own window.
      return 0;
    case WM_COMMAND:
      // Escape, as the dialog keys of the message loop deliver it: the cancel button is pressed,
      // without the focus that a click would give it.
      if (lParam == 0 && LOWORD(wParam) == IDCANCEL) {
        // A menu command has no lParam either, so a menu item must not have IDCANCEL as its id: it
        // would end here.
        const TButton* cancel = form.CancelButton();
        // IsWindowVisible also looks at the parents, so a cancel button inside a hidden group box
        // is not pressed.
        if (cancel != nullptr && cancel->Enabled() &&
            IsWindowVisible(win32::Window(*cancel)) != FALSE && cancel->OnClick) {
          Guarded(cancel->OnClick)();
        }
        return 0;
      }
      return Notified(hwnd, message, wParam, lParam);
    case WM_CLOSE: {
      bool mayClose = true;
      if (form.OnCloseQuery) {
        // Assumed to be a no until the handler has answered: a query that throws leaves the form
        // open. A form without a query may close.
        mayClose = false;
        Guarded([&] { mayClose = form.OnCloseQuery(); })();
      }
      if (mayClose) {
        // Closing only hides the window; DefWindowProcW would destroy it while its TForm still
        // lives. For the main form the quit message also ends the message loop.
        if (native->quitsOnClose) {
          ShowWindow(hwnd, SW_HIDE);
          PostQuitMessage(0);
        } else {
          ShowWindow(hwnd, SW_HIDE);
        }
      }
      return 0;
    }
    default:
      return Notified(hwnd, message, wParam, lParam);
  }
}

// A drop the system handed to a window, finished (its memory freed) when this ends.
class HeldDrop {
 public:
  explicit HeldDrop(HDROP drop) : drop_(drop) {}
  // The drop must be finished exactly once, so the object that holds it cannot be copied.
  HeldDrop(const HeldDrop&) = delete;
  HeldDrop& operator=(const HeldDrop&) = delete;
  ~HeldDrop() { DragFinish(drop_); }

  // Its paths, converted as the open dialog's are.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    // This index asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop_, 0xFFFFFFFFU, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      const UINT length = DragQueryFileW(drop_, i, nullptr, 0);
      std::wstring path(static_cast<std::size_t>(length) + 1, L'\0');
      // The length asked for leaves out the terminator, hence the one character more in the
      // buffer. The count copied cuts it off again; a failed query gives 0 and the empty path is
      // skipped.
      path.resize(DragQueryFileW(drop_, i, path.data(), length + 1));
      if (!path.empty()) {
        paths.push_back(win32::Narrow(path));
      }
    }
    return paths;
  }

 private:
  HDROP drop_;
};

// Every control: a group box hands its children's notifications
// on to its form and paints its inside, since it covers what lies below it; a list box takes
// Enter for itself.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                             DWORD_PTR isContainer) {
  // Null once the destructor has cleared the user data, which is why each use below checks it.
  NativeControl* native = NativeOf(hwnd);
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter only: Tab and the arrows stay with the dialog's handling.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      // The dialog handling also asks without a message at hand, so key may be null.
      if (native != nullptr && native->onEnter && key != nullptr && key->message == WM_KEYDOWN &&
          key->wParam == VK_RETURN) {
        // This flag makes the dialog handling leave the key to the control; without it Enter would
        // go to the form's default button. The control's own answer is kept beside it.
        return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTMESSAGE;
      }
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN && native != nullptr && native->onEnter) {
        Guarded(native->onEnter)();
        return 0;
      }
      if (native != nullptr && native->onKeyDown) {
        // Stays false if the handler throws, and the key then goes on to the control as usual.
        bool took = false;
        Guarded([&] { took = native->onKeyDown(wParam); })();
        if (took) {
          return 0;
        }
      }
      break;
    case WM_DROPFILES: {
      // The temporary HeldDrop ends with this statement, so the drop's memory is freed before the
      // handler runs, however long that takes.
      const std::vector<std::string> paths = HeldDrop(reinterpret_cast<HDROP>(wParam)).Paths();
      if (native != nullptr && native->onDropFiles && !paths.empty()) {
        Guarded(native->onDropFiles)(paths);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      // MakeChild passed this flag with the subclass. TRUE tells the system that the background is
      // done; other controls erase their own.
      if (isContainer != 0) {
        RECT inside{};
        GetClientRect(hwnd, &inside);
        FillRect(reinterpret_cast<HDC>(wParam), &inside, GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
      }
      break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_DRAWITEM:
      // A control notifies its direct parent, and a group box's own window procedure would let
      // these messages drop. Without this line a button inside a group box would never reach its
      // OnClick.
      if (isContainer != 0) {
        return Notified(hwnd, message, wParam, lParam);
      }
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Registers the window class that all forms share. The first form does it; for later ones the
// query finds the class and nothing more happens.
void RegisterFormClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  if (GetClassInfoExW(GetModuleHandleW(nullptr), FormClass, &windowClass)) {
    return;
  }
  windowClass.lpfnWndProc = FormProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  // The program's icon at the sizes the system draws the task bar and the title bar with;
  // LoadIconW would only give the large one, scaled down for the title bar.
  const auto programIcon = [](int width, int height) {
    // LR_SHARED leaves the icon with the system, so it is never destroyed here.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         width, height, LR_SHARED));
  };
  windowClass.hIcon = programIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  windowClass.hIconSm = programIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  windowClass.lpszClassName = FormClass;
  RegisterClassExW(&windowClass);
}

}  // namespace

// Makes a child window that is visible as soon as its form is. Bounds are in pixels at 96 dpi,
// counted from the parent's client area.
std::unique_ptr<NativeControl> win32::MakeChild(const TWinControl& parent,
                                                const wchar_t* windowClass,
                                                const std::wstring& text, DWORD style, TRect bounds,
                                                DWORD exStyle, bool isContainer) {
  auto native = std::make_unique<NativeControl>();
  native->hwnd = CreateWindowExW(
      exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
      win32::Scale(bounds.left), win32::Scale(bounds.top), win32::Scale(bounds.width),
      win32::Scale(bounds.height), win32::ClientArea(parent), nullptr, GetModuleHandleW(nullptr),
      nullptr);
  native->client = native->hwnd;
  // The NativeControl lives on the heap, so this address stays good when the unique_ptr moves into
  // the TControl.
  SetWindowLongPtrW(native->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native.get()));
  SendMessageW(native->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(ClassicFont()), FALSE);
  // Comes after the user data is set, so that ControlProc finds the NativeControl from its first
  // message on.
  SetWindowSubclass(native->hwnd, ControlProc, 1, isContainer ? 1 : 0);
  return native;
}

// Sizes the window so that its client area has the size the form asked for. The menu counts too,
// so this has to run again once a menu is added or removed. The height allows for one line of menu
// only.
void win32::FitClientArea(const NativeControl& form) {
  HWND hwnd = form.hwnd;
  RECT frame{0, 0, win32::Scale(form.clientWidth), win32::Scale(form.clientHeight)};
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
  AdjustWindowRectEx(&frame, style, GetMenu(hwnd) != nullptr, exStyle);
  // The adjusted rectangle starts left of and above 0, so the size is the difference of its edges:
  // -3 to 403 makes 406 for a client width of 400.
  SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

NativeControl::~NativeControl() {
  // A destroyed parent takes its child windows with it, so the window may be gone already.
  if (hwnd != nullptr && IsWindow(hwnd)) {
    // Cleared first, because DestroyWindow sends messages that must not reach an object being torn
    // down.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  // Deleted after the window that uses it. Null means the shared ClassicFont, which stays.
  if (ownFont != nullptr) {
    DeleteObject(ownFont);
  }
}

// TControl

TControl::TControl(std::string name, std::unique_ptr<NativeControl> native)
    : name_(std::move(name)), native_(std::move(native)) {
  native_->control = this;
}

TControl::~TControl() = default;

TRect TControl::Bounds() const {
  RECT r{};
  GetWindowRect(native_->hwnd, &r);
  // A control's bounds are in its parent's client area; a form's frame is on the screen.
  if ((GetWindowLongPtrW(native_->hwnd, GWL_STYLE) & WS_CHILD) != 0) {
    // From screen coordinates to the parent's client area; a RECT is converted as its two corner
    // points.
    MapWindowPoints(nullptr, GetParent(native_->hwnd), reinterpret_cast<POINT*>(&r), 2);
  }
  return {win32::Unscale(r.left), win32::Unscale(r.top), win32::Unscale(r.right - r.left),
          win32::Unscale(r.bottom - r.top)};
}

// For a child the position counts from its parent's client area, for a form from the screen. The
// z-order stays as it is, since TLabel::Names relies on it.
void TControl::Move(int left, int top) {
  SetWindowPos(native_->hwnd, nullptr, win32::Scale(left), win32::Scale(top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Tells of the window itself only: a control inside a disabled group box still counts as enabled.
bool TControl::Enabled() const {
  return IsWindowEnabled(native_->hwnd) != FALSE;
}

void TControl::SetEnabled(bool enabled) {
  EnableWindow(native_->hwnd, enabled ? TRUE : FALSE);
}

// Reads the control's own style, not IsWindowVisible, so a control on a form that is not shown yet
// counts as visible unless it was hidden itself.
bool TControl::Visible() const {
  return (GetWindowLongPtrW(native_->hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// For a hidden form OnShow has run by the time this returns, as WM_SHOWWINDOW is sent and not
// posted.
void TControl::Show() {
  ShowWindow(native_->hwnd, SW_SHOW);
}

void TControl::Hide() {
  ShowWindow(native_->hwnd, SW_HIDE);
}

// Raises the window above its siblings. The tab sequence does not change, as the form keeps that
// in a list of its own.
void TControl::BringToFront() {
  SetWindowPos(native_->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Paints before it returns instead of waiting for the message loop, so progress can be seen while
// a long job holds the thread; a group box's controls are painted along with it.
void TControl::Repaint() {
  RedrawWindow(native_->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// TForm

namespace {

// Runs before the members of TForm exist, so the form's address may be stored but nothing in it
// used. The window is made hidden, which keeps OnShow from being reached here.
std::unique_ptr<NativeControl> MakeForm(TForm& form, const std::string& caption, int clientWidth,
                                        int clientHeight) {
  RegisterFormClass();
  auto native = std::make_unique<NativeControl>();
  native->form = &form;
  native->hwnd = CreateWindowExW(
      WS_EX_CONTROLPARENT, FormClass, win32::Widen(caption).c_str(),
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, CW_USEDEFAULT,
      CW_USEDEFAULT, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  native->client = native->hwnd;
  SetWindowLongPtrW(native->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native.get()));
  native->clientWidth = clientWidth;
  native->clientHeight = clientHeight;
  // The window was created with no size; this gives it its real one, still without a menu.
  win32::FitClientArea(*native);
  return native;
}

}  // namespace

TForm::TForm(std::string name, const std::string& caption, int clientWidth, int clientHeight)
    : TWinControl(std::move(name), MakeForm(*this, caption, clientWidth, clientHeight)) {}

TForm::~TForm() = default;

// Text for people comes back as UTF-8, unlike the path in a TEdit, which comes back in the ANSI
// code page.
std::string TForm::Caption() const {
  return win32::NarrowUtf8(win32::WindowText(Native().hwnd));
}

// Takes the same way as the window's close button. The message is sent, so OnCloseQuery has been
// asked and the form hidden or kept when this returns.
void TForm::Close() {
  SendMessageW(Native().hwnd, WM_CLOSE, 0, 0);
}

void TForm::BringToFront() {
  HWND hwnd = Native().hwnd;
  // SW_SHOW alone would leave a minimised window minimised.
  if (IsIconic(hwnd)) {
    ShowWindow(hwnd, SW_RESTORE);
  }
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  // Already the active window, it gets no activation that would place the focus.
  win32::FocusInside(Native());
}

void TForm::SetTabOrder(std::initializer_list<const TControl*> sequence) {
  // The form's own list, not the z-order: see win32/Focus.h.
  std::vector<HWND>& tabSequence = Native().tabSequence;
  tabSequence.clear();
  for (const TControl* control : sequence) {
    HWND hwnd = control->Native().hwnd;
    // MakeChild sets no tab stop, so a control becomes one by being named here.
    SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_TABSTOP);
    tabSequence.push_back(hwnd);
  }
}

// The simple controls

namespace {

// The label's font at a pixel height: the window's own, or one of the label's own.
void SetOwnFont(NativeControl& native, int pixels) {
  // The label is given its new font before the old one is deleted, since until then its window
  // still draws with the old one.
  const HFONT old = native.ownFont;
  native.ownFont = pixels != WindowFontPixels ? MakeClassicFont(pixels) : nullptr;
  SendMessageW(native.hwnd, WM_SETFONT,
               reinterpret_cast<WPARAM>(native.ownFont != nullptr ? native.ownFont : ClassicFont()),
               TRUE);
  if (old != nullptr) {
    DeleteObject(old);
  }
}

// The largest font up to the window's at which text fits the label's width.
void FitLabel(NativeControl& native, const std::wstring& text) {
  RECT r{};
  GetWindowRect(native.hwnd, &r);
  // Both sides are compared in screen pixels: the label's width as it is and the text in a scaled
  // trial font, made and deleted for each size tried.
  SetOwnFont(native, FittingFontPixels(r.right - r.left, [&](int size) {
               const HFONT font = MakeClassicFont(size);
               const int width = TextWidth(native.hwnd, font, text);
               DeleteObject(font);
               return width;
             }));
}

}  // namespace

TLabel::TLabel(TWinControl& parent, std::string name, TRect bounds, const std::string& caption)
    : TControl(std::move(name), win32::MakeChild(parent, L"STATIC", win32::Widen(caption),
                                                 SS_LEFTNOWORDWRAP | SS_NOPREFIX, bounds)) {
  // The fit measures the label's window, so it has to wait until the base class has made it.
  FitLabel(Native(), win32::Widen(caption));
}

void TLabel::SetCaption(const std::string& caption) {
  const std::wstring text = win32::Widen(caption);
  SetWindowTextW(Native().hwnd, text.c_str());
  // Fitted anew for each caption, so a short text after a long one gets the larger font back.
  FitLabel(Native(), text);
}

void TLabel::SetShortenedCaption(const std::string& caption) {
  NativeControl& native = Native();
  RECT r{};
  GetWindowRect(native.hwnd, &r);
  // Here the font is fitted to the label's height only; a text that is too wide is cut instead of
  // made smaller.
  SetOwnFont(native, FittingFontPixels(r.bottom - r.top, [&](int size) {
               const HFONT font = MakeClassicFont(size);
               const int height = TextHeight(native.hwnd, font);
               DeleteObject(font);
               return height;
             }));
  // The width has to be measured with the font the label now draws with.
  const HFONT font = native.ownFont != nullptr ? native.ownFont : ClassicFont();
  std::wstring text = win32::Widen(caption);
  const int room = r.right - r.left;
  if (TextWidth(native.hwnd, font, text) > room) {
    // The longest start that fits with the mark after it, never half of a surrogate pair.
    std::wstring cut;
    // Goes from one character less down to none: "abc" is tried as "ab", "a" and then nothing,
    // each with the mark. If nothing fits, the mark alone remains.
    for (std::size_t length = text.size(); length-- > 0;) {
      if (length > 0 && IS_HIGH_SURROGATE(text[length - 1])) {
        continue;
      }
      cut = text.substr(0, length) + L"\u2026";
      if (TextWidth(native.hwnd, font, cut) <= room) {
        break;
      }
    }
    text = cut;
  }
  SetWindowTextW(native.hwnd, text.c_str());
}

// Both windows must have the same parent. A later BringToFront() on either can part them again.
void TLabel::Names(TControl& control) {
  // A screen reader names a control without a caption of its own after the label that comes
  // right before it in the z-order.
  named_ = &control;
  SetWindowPos(control.Native().hwnd, Native().hwnd, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TButton::TButton(TWinControl& parent, std::string name, TRect bounds, const std::string& caption)
    : TControl(std::move(name),
               win32::MakeChild(parent, L"BUTTON", win32::Widen(caption), BS_PUSHBUTTON, bounds)) {
  // OnClick needs no Guarded here, because Notified has already wrapped the whole handler.
  Native().onCommand = [this](int code) {
    if (code == BN_CLICKED && OnClick) {
      OnClick();
    }
  };
}

// Goes through the window, so OnClick is reached as by a real click and has run when this returns.
// A disabled button does nothing.
void TButton::Click() {
  if (Enabled()) {
    SendMessageW(Native().hwnd, BM_CLICK, 0, 0);
  }
}

TCheckBox::TCheckBox(TWinControl& parent, std::string name, TRect bounds,
                     const std::string& caption)
    : TControl(std::move(name), win32::MakeChild(parent, L"BUTTON", win32::Widen(caption),
                                                 BS_AUTOCHECKBOX, bounds)) {
  // A click turns the mark over before the box tells its parent.
  Native().onCommand = [this](int code) {
    if (code == BN_CLICKED && OnClick) {
      OnClick();
    }
  };
}

bool TCheckBox::Checked() const {
  return SendMessageW(Native().hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
  // Setting the mark it already has is no change, so OnClick does not run.
  if (checked == Checked()) {
    return;
  }
  // The box tells its parent of no mark set by a message: OnClick runs here.
  SendMessageW(Native().hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  if (OnClick) {
    // Called directly and not by way of Notified, so it needs its own Guarded.
    Guarded(OnClick)();
  }
}

TEdit::TEdit(TWinControl& parent, std::string name, TRect bounds)
    : TControl(std::move(name),
               win32::MakeChild(parent, L"EDIT", L"", ES_AUTOHSCROLL, bounds, WS_EX_CLIENTEDGE)) {
  // A single-line edit reports EN_CHANGE for text set by the program too, so SetText also runs
  // OnChange.
  Native().onCommand = [this](int code) {
    if (code == EN_CHANGE && OnChange) {
      OnChange();
    }
  };
}

std::string TEdit::Text() const {
  return win32::Narrow(win32::WindowText(Native().hwnd));
}

void TEdit::SetText(const std::string& text) {
  // A path: what is set is what Text() reads back, byte for byte.
  SetWindowTextW(Native().hwnd, win32::WidenAnsi(text).c_str());
}

// The last argument makes it a container for ControlProc. WS_CLIPCHILDREN keeps its background
// fill off its children, and WS_EX_CONTROLPARENT lets the dialog keys reach them. Children's
// positions count from the box's own top-left corner.
TGroupBox::TGroupBox(TWinControl& parent, std::string name, TRect bounds,
                     const std::string& caption)
    : TWinControl(std::move(name), win32::MakeChild(parent, L"BUTTON", win32::Widen(caption),
                                                    BS_GROUPBOX | WS_CLIPCHILDREN, bounds,
                                                    WS_EX_CONTROLPARENT, true)) {}

TMemo::TMemo(TWinControl& parent, std::string name, TRect bounds,
             const std::vector<std::string>& lines)
    : TControl(std::move(name), win32::MakeChild(parent, L"EDIT", L"",
                                                 WS_BORDER | ES_MULTILINE | ES_READONLY, bounds)) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The break goes between lines and not after the last: "a" and "b" become "a\r\nb". The edit
    // window needs both characters to start a new line.
    text += (i == 0 ? "" : "\r\n") + lines[i];
  }
  SetWindowTextW(Native().hwnd, win32::Widen(text).c_str());
}

TProgressBar::TProgressBar(TWinControl& parent, std::string name, TRect bounds, BarStyle style)
    : TControl(std::move(name),
               win32::MakeChild(parent, PROGRESS_CLASSW, L"",
                                style == BarStyle::Smooth ? PBS_SMOOTH : 0, bounds)) {
  SendMessageW(Native().hwnd, PBM_SETRANGE32, 0, 100);
  SendMessageW(Native().hwnd, PBM_SETPOS, 0, 0);
}

// The bar gets a range at least 1 wide, while min_ and max_ keep what was given: for 0 to 0 it is
// told 0 to 1, so position 0 shows as empty.
void TProgressBar::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  SendMessageW(Native().hwnd, PBM_SETRANGE32, static_cast<WPARAM>(min),
               static_cast<LPARAM>(std::max(max, min + 1)));
}

int TProgressBar::Position() const {
  return static_cast<int>(SendMessageW(Native().hwnd, PBM_GETPOS, 0, 0));
}

// The bar holds a position outside its range at the nearer end, so the range has to be set first.
void TProgressBar::SetPosition(int position) {
  SendMessageW(Native().hwnd, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

// The CCS styles keep the bar at the bounds given; by itself it would move to the bottom edge of
// its parent and take its full width.
TStatusBar::TStatusBar(TWinControl& parent, std::string name, TRect bounds)
    : TControl(std::move(name),
               win32::MakeChild(parent, STATUSCLASSNAMEW, L"",
                                CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, bounds)) {
  // The bar in its simple mode: one panel across it, not a bar of parts.
  SendMessageW(Native().hwnd, SB_SIMPLE, TRUE, 0);
}

std::string TStatusBar::SimpleText() const {
  // The simple panel is read as part 0; SB_GETTEXTW gives the text's length in its low word.
  std::wstring text(1024, L'\0');
  const auto length =
      LOWORD(SendMessageW(Native().hwnd, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data())));
  // Cuts off the terminator and the zeros after it, and never goes beyond the buffer.
  text.resize(std::min<std::size_t>(length, text.size()));
  return win32::NarrowUtf8(text);
}

void TStatusBar::SetSimpleText(const std::string& text) {
  const std::wstring wide = win32::Widen(text);
  SendMessageW(Native().hwnd, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(wide.c_str()));
}

// The lists

TListBox::TListBox(TWinControl& parent, std::string name, TRect bounds, int itemHeight,
                   ListSelection selection)
    : TControl(std::move(name),
               win32::MakeChild(parent, L"LISTBOX", L"",
                                WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                                    LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                    (selection == ListSelection::Extended ? LBS_EXTENDEDSEL : 0),
                                bounds)) {
  NativeControl& native = Native();
  // Marks the window as a list for WM_DRAWITEM; without it the rows would stay blank.
  native.list = this;
  // All rows of this kind of box have one height, so it is set once, for item 0.
  SendMessageW(native.hwnd, LB_SETITEMHEIGHT, 0, win32::Scale(itemHeight));
  // Shared by double-click and Enter; the row is -1 when the box is empty.
  const auto activate = [this] {
    if (OnActivate) {
      OnActivate(ItemIndex());
    }
  };
  native.onCommand = [activate](int code) {
    if (code == LBN_DBLCLK) {
      activate();
    }
  };
  // With this set, ControlProc claims Enter from the dialog handling.
  native.onEnter = activate;
}

void TListBox::SetLines(std::vector<TListLine> lines) {
  // Replaced before the native rows, because drawing a row looks up its level here.
  lines_ = std::move(lines);
  HWND hwnd = Native().hwnd;
  // Painting is off while the rows are exchanged, which avoids flicker. Turning it on again paints
  // nothing by itself, hence the InvalidateRect at the end.
  SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
  // The selection goes with the old rows; a caller who wants it back has to set it again.
  SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
  for (const TListLine& line : lines_) {
    const std::wstring text = win32::Widen(line.text);
    SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The handler is in place before the window starts to take drops. It looks at OnDropFiles only
// when a drop arrives, so that may be set later.
void TListBox::AcceptFileDrops() {
  Native().onDropFiles = [this](const std::vector<std::string>& paths) {
    if (OnDropFiles) {
      OnDropFiles(paths);
    }
  };
  DragAcceptFiles(Native().hwnd, TRUE);
}

// The row with the focus, which in an extended list need not be a selected one. An index of 0
// reported by an empty box fails 0 < 0 and becomes -1.
int TListBox::ItemIndex() const {
  const auto row = static_cast<int>(SendMessageW(Native().hwnd, LB_GETCARETINDEX, 0, 0));
  return row < Count() ? row : -1;
}

void TListBox::SetItemIndex(int row) {
  HWND hwnd = Native().hwnd;
  // LB_SETCURSEL works only for a single selection. In an extended list this moves the focus row
  // and leaves the selected rows alone.
  if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & LBS_EXTENDEDSEL) != 0) {
    SendMessageW(hwnd, LB_SETCARETINDEX, static_cast<WPARAM>(row), FALSE);
  } else {
    SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  }
}

bool TListBox::Selected(int row) const {
  // A row that does not exist gives -1, which counts as not selected.
  return SendMessageW(Native().hwnd, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0;
}

void TListBox::SetSelected(int row, bool selected) {
  HWND hwnd = Native().hwnd;
  if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & LBS_EXTENDEDSEL) != 0) {
    SendMessageW(hwnd, LB_SETSEL, selected ? TRUE : FALSE, static_cast<LPARAM>(row));
  } else {
    // With a single selection, unselecting means no selection at all, whichever row is passed.
    SendMessageW(hwnd, LB_SETCURSEL, selected ? static_cast<WPARAM>(row) : static_cast<WPARAM>(-1),
                 0);
  }
}

void TListBox::ClearSelection() {
  HWND hwnd = Native().hwnd;
  if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & LBS_EXTENDEDSEL) != 0) {
    // Row -1 stands for all rows.
    SendMessageW(hwnd, LB_SETSEL, FALSE, -1);
  } else {
    SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

TComboBox::TComboBox(TWinControl& parent, std::string name, TRect bounds)
    : TControl(
          std::move(name),
          win32::MakeChild(parent, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL,
                           // The drop-down list's height; the box itself keeps the given height.
                           {bounds.left, bounds.top, bounds.width, bounds.height * 10})) {
  HWND hwnd = Native().hwnd;
  // Item -1 is the closed box's field, not a row of the list. A height of 21 at 96 dpi gives 21 -
  // 6 = 15.
  SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), win32::Scale(bounds.height) - 6);
  Native().onCommand = [this](int code) {
    if (code == CBN_SELCHANGE && OnSelect) {
      OnSelect(ItemIndex());
    }
  };
}

// Emptying the box also drops the selection, so ItemIndex() is -1 until SetItemIndex is called.
void TComboBox::SetItems(const std::vector<std::string>& items) {
  HWND hwnd = Native().hwnd;
  SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    const std::wstring text = win32::Widen(item);
    SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

int TComboBox::ItemIndex() const {
  return static_cast<int>(SendMessageW(Native().hwnd, CB_GETCURSEL, 0, 0));
}

// The box sends no CBN_SELCHANGE for a selection set by message, so OnSelect does not run. An
// index of -1 clears the selection.
void TComboBox::SetItemIndex(int index) {
  SendMessageW(Native().hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The windows behind the controls, and the text and pixel crossings

namespace win32 {

HWND Window(const TControl& control) {
  return control.Native().hwnd;
}

// The length reported can be more than the text has, so the string is cut to the count really
// copied, which leaves out the terminator.
std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
  return text;
}

// Trusts the user data as it stands, so ask only for windows where it is a NativeControl or zero.
NativeControl* NativeOf(HWND hwnd) {
  return reinterpret_cast<NativeControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

HWND ClientArea(const TWinControl& parent) {
  return parent.Native().client;
}

// For text to be shown. A path that has to be read back unchanged goes through WidenAnsi.
std::wstring Widen(const std::string& text) {
  return win32::ScreenText(text);
}

namespace {

// Converts in two calls, the first for the length alone. UTF-8 does not accept the best-fit flag
// and would fail with it, so it gets none.
std::string NarrowIn(UINT codePage, const std::wstring& text) {
  // A length of 0 is an error to the system call, so empty text is answered here.
  if (text.empty()) {
    return {};
  }
  // No best-fit stand-ins in the ANSI code page ("o" for "ő"): a path must never come to name
  // another file. A character without a byte becomes "?", which names no file.
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const auto size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// The reverse of NarrowIn, with the same two calls and the same answer for empty text.
std::wstring WidenIn(UINT codePage, const std::string& text) {
  if (text.empty()) {
    return {};
  }
  const auto size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // Never 0, since Unscale divides by it.
  return dpi > 0 ? dpi : 96;
}

}  // namespace

std::string Narrow(const std::wstring& text) {
  return NarrowIn(CP_ACP, text);
}

// The counterpart of Narrow: both use the ANSI code page, so a path survives the way into an edit
// and back.
std::wstring WidenAnsi(const std::string& text) {
  return WidenIn(CP_ACP, text);
}

std::string NarrowUtf8(const std::wstring& text) {
  return NarrowIn(CP_UTF8, text);
}

// Rounds to the nearest pixel: 10 at 120 dpi is 12.5 and becomes 13.
int Scale(int pixels) {
  return MulDiv(pixels, ScreenDpi(), 96);
}

// Undoes Scale: 13 at 120 dpi is 10.4 and becomes 10 again. From 96 dpi upwards a scaled value
// always comes back as it was.
int Unscale(int pixels) {
  return MulDiv(pixels, 96, ScreenDpi());
}

}  // namespace win32
}  // namespace sw::platform
