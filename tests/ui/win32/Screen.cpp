// The windows as a person meets them, on Win32: read from the native windows with the
// messages screen readers use, driven by the messages a click or a key sends, through the
// program's own message dispatch.
#include "tests/ui/Screen.h"

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "platform/gui/win32/MessageLoop.h"
#include "platform/gui/win32/Win32Controls.h"
#include "tests/ui/win32/NativeWindows.h"

namespace sw::test {
namespace {

using platform::win32::NarrowUtf8;
using platform::win32::NativeOf;
using platform::win32::Unscale;
using platform::win32::Widen;
using platform::win32::Window;
using win32::IsClass;
using win32::WindowText;

LONG_PTR StyleOf(HWND hwnd) {
  return GetWindowLongPtrW(hwnd, GWL_STYLE);
}

bool IsButtonOfType(HWND hwnd, LONG_PTR type) {
  return IsClass(hwnd, L"Button") && (StyleOf(hwnd) & BS_TYPEMASK) == type;
}

// The controls that show a caption or a single line of text.
bool ShowsText(HWND hwnd) {
  return IsClass(hwnd, L"Static") || IsClass(hwnd, L"Button") ||
         (IsClass(hwnd, L"Edit") && (StyleOf(hwnd) & ES_MULTILINE) == 0);
}

platform::TRect BoundsInParent(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return {Unscale(r.left), Unscale(r.top), Unscale(r.right - r.left), Unscale(r.bottom - r.top)};
}

// The text's size in the control's own font.
SIZE TextExtent(HWND hwnd, const std::wstring& text) {
  HDC dc = GetDC(hwnd);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  const HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return {size.cx, metrics.tmHeight};
}

// What the system's drawing of the control leaves its text, in screen pixels.
int TextRoom(HWND hwnd, int width) {
  if (IsButtonOfType(hwnd, BS_AUTOCHECKBOX) || IsButtonOfType(hwnd, BS_CHECKBOX)) {
    // The box, then a gap of the width of an edge on either side of it.
    return width - GetSystemMetrics(SM_CXMENUCHECK) - 2 * GetSystemMetrics(SM_CXEDGE);
  }
  if (IsButtonOfType(hwnd, BS_PUSHBUTTON) || IsButtonOfType(hwnd, BS_DEFPUSHBUTTON)) {
    return width - 2 * GetSystemMetrics(SM_CXEDGE);
  }
  if (IsButtonOfType(hwnd, BS_GROUPBOX)) {
    return width - platform::win32::Scale(16);
  }
  return width;
}

std::string NameOf(HWND hwnd) {
  const platform::NativeControl* native = NativeOf(hwnd);
  return native != nullptr && native->control != nullptr ? native->control->Name() : std::string();
}

struct Collected {
  HWND form;
  std::vector<ShownControl>* shown;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM data) {
  auto& collected = *reinterpret_cast<Collected*>(data);
  const std::string name = NameOf(hwnd);
  if (name.empty()) {
    return TRUE;
  }
  HWND parent = GetParent(hwnd);
  ShownControl control;
  control.name = name;
  control.parent = parent == collected.form ? std::string("ClientArea") : NameOf(parent);
  control.bounds = BoundsInParent(hwnd);
  if (ShowsText(hwnd)) {
    const std::wstring text = WindowText(hwnd);
    control.text = NarrowUtf8(text);
    if (!text.empty()) {
      RECT r{};
      GetWindowRect(hwnd, &r);
      const SIZE extent = TextExtent(hwnd, text);
      control.textWidth = Unscale(extent.cx);
      control.textHeight = Unscale(extent.cy);
      control.textRoom = Unscale(TextRoom(hwnd, r.right - r.left));
    }
  }
  collected.shown->push_back(std::move(control));
  return TRUE;
}

HMENU SubMenu(const platform::TMainMenu& bar, int menu) {
  return GetSubMenu(bar.Native().menu, menu);
}

std::vector<std::string> CaptionsOf(HMENU menu) {
  std::vector<std::string> captions;
  const int count = GetMenuItemCount(menu);
  for (int item = 0; item < count; ++item) {
    wchar_t caption[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(item), caption, 256, MF_BYPOSITION);
    captions.push_back(NarrowUtf8(caption));
  }
  return captions;
}

// A message posted to the window as the system posts input, then handled as the program's
// message loop handles it.
void Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageW(hwnd, message, wParam, lParam);
  platform::win32::HandlePendingMessages();
}

RECT LineRect(const platform::TListBox& list, int row) {
  RECT r{};
  SendMessageW(Window(list), LB_GETITEMRECT, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&r));
  return r;
}

// The centre of a line, in the list's client pixels, as a mouse message carries it. The
// cursor is put there too, and the press and release are sent at once, so that nothing the list
// reads from the mouse meanwhile (a drag's timer, a move) points elsewhere.
LPARAM PointAtLine(const platform::TListBox& list, int row) {
  const RECT r = LineRect(list, row);
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  POINT onScreen = centre;
  ClientToScreen(Window(list), &onScreen);
  SetCursorPos(onScreen.x, onScreen.y);
  return MAKELPARAM(centre.x, centre.y);
}

// A click of the left button at a point of the window's client area, with a key held, and a
// double click, as the mouse sends them.
void ClickAt(HWND hwnd, LPARAM at, HeldKey key) {
  const WPARAM keys = key == HeldKey::Control ? MK_CONTROL : key == HeldKey::Shift ? MK_SHIFT : 0;
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
  SendMessageW(hwnd, WM_LBUTTONUP, keys, at);
  HandlePendingEvents();
}

void DoubleClickAt(HWND hwnd, LPARAM at) {
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  HandlePendingEvents();
}

// Where a key pressed while form is in front goes: to its control that has the focus, or to
// the window when none has.
HWND KeyTarget(const platform::TForm& form) {
  HWND window = Window(form);
  HWND focus = GetFocus();
  return focus != nullptr && IsChild(window, focus) != FALSE ? focus : window;
}

}  // namespace

void PrepareToolkit() {}

void PrepareApplication(platform::TApplication& /*app*/) {}

void HandlePendingEvents() {
  platform::win32::HandlePendingMessages();
}

std::vector<ShownControl> ShownControls(const platform::TForm& form) {
  std::vector<ShownControl> shown;
  Collected collected{Window(form), &shown};
  EnumChildWindows(Window(form), Collect, reinterpret_cast<LPARAM>(&collected));
  return shown;
}

ShownWindow Shown(const platform::TForm& form) {
  HandlePendingEvents();
  HWND hwnd = Window(form);
  RECT client{};
  GetClientRect(hwnd, &client);
  ShownWindow shown;
  shown.clientWidth = Unscale(client.right - client.left);
  shown.clientHeight = Unscale(client.bottom - client.top);
  if (GetMenu(hwnd) != nullptr) {
    MENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    POINT clientTop{0, 0};
    ClientToScreen(hwnd, &clientTop);
    // The bar's rectangle takes in the line below it, which is the client area's first.
    shown.menuAboveClient = GetMenuBarInfo(hwnd, OBJID_MENU, 0, &bar) != FALSE &&
                            bar.rcBar.top < clientTop.y && bar.rcBar.bottom <= clientTop.y + 1;
  }
  const LONG_PTR style = StyleOf(hwnd);
  shown.fixedSize = (style & WS_THICKFRAME) == 0;
  shown.maximizeBox = (style & WS_MAXIMIZEBOX) != 0;
  shown.minimizeBox = (style & WS_MINIMIZEBOX) != 0;
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  shown.centreOffsetX = Unscale((frame.left + frame.right) / 2 - (area.left + area.right) / 2);
  shown.centreOffsetY = Unscale((frame.top + frame.bottom) / 2 - (area.top + area.bottom) / 2);
  return shown;
}

std::vector<std::string> MenuCaptions(const platform::TMainMenu& bar) {
  return CaptionsOf(bar.Native().menu);
}

std::vector<std::string> MenuCaptions(const platform::TMainMenu& bar, int menu) {
  return CaptionsOf(SubMenu(bar, menu));
}

void Choose(const platform::TMainMenu& bar, int menu, int item) {
  // The system sends no command for a greyed item.
  if (!Shown(bar, menu, item).enabled) {
    return;
  }
  const UINT command = GetMenuItemID(SubMenu(bar, menu), item);
  SendMessageW(bar.Native().owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

ShownMenuItem Shown(const platform::TMainMenu& bar, int menu, int item) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STATE;
  if (GetMenuItemInfoW(SubMenu(bar, menu), static_cast<UINT>(item), TRUE, &info) == FALSE) {
    ADD_FAILURE() << "menu " << menu << " has no item " << item;
  }
  return {(info.fState & MFS_CHECKED) != 0, (info.fState & MFS_DISABLED) == 0};
}

std::vector<std::string> MemoLines(const platform::TMemo& memo) {
  const std::string text = NarrowUtf8(WindowText(Window(memo)));
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos;
       end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

bool ReadOnly(const platform::TMemo& memo) {
  return (StyleOf(Window(memo)) & ES_READONLY) != 0;
}

bool ExtendedSelection(const platform::TListBox& list) {
  return (StyleOf(Window(list)) & LBS_EXTENDEDSEL) != 0;
}

ShownBar Shown(const platform::TProgressBar& bar) {
  HWND hwnd = Window(bar);
  PBRANGE range{};
  SendMessageW(hwnd, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  return {range.iLow, range.iHigh, static_cast<int>(SendMessageW(hwnd, PBM_GETPOS, 0, 0))};
}

ShownStatusBar Shown(const platform::TStatusBar& bar) {
  HWND hwnd = Window(bar);
  // Its simple panel is read as part 0.
  const auto length = static_cast<std::size_t>(LOWORD(SendMessageW(hwnd, SB_GETTEXTLENGTHW, 0, 0)));
  std::wstring text(length + 1, L'\0');
  SendMessageW(hwnd, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  // The panel's text lies inside its borders, a few pixels in from the left one.
  int borders[3] = {};
  SendMessageW(hwnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  RECT bounds{};
  GetClientRect(hwnd, &bounds);
  return {SendMessageW(hwnd, SB_ISSIMPLE, 0, 0) != FALSE, NarrowUtf8(text),
          Unscale(TextExtent(hwnd, text).cx),
          Unscale(bounds.right - 2 * borders[0] - 2 * GetSystemMetrics(SM_CXEDGE))};
}

std::string LineText(const platform::TListBox& list, int row) {
  HWND hwnd = Window(list);
  const auto length = SendMessageW(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
  SendMessageW(hwnd, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return platform::win32::Narrow(text);
}

int LineHeight(const platform::TListBox& list, int row) {
  return Unscale(LineRect(list, row).bottom - LineRect(list, row).top);
}

std::vector<std::uint32_t> LinePixels(const platform::TListBox& list, int row) {
  HWND hwnd = Window(list);
  RECT client{};
  GetClientRect(hwnd, &client);
  const RECT line = LineRect(list, row);
  // The list draws itself into a bitmap of ours, as for printing, its lines drawn as on screen.
  HDC screen = GetDC(hwnd);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  std::vector<std::uint32_t> pixels;
  for (int y = line.top; y < line.bottom; ++y) {
    for (int x = line.left; x < line.right; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      pixels.push_back((std::uint32_t{GetRValue(c)} << 16U) | (std::uint32_t{GetGValue(c)} << 8U) |
                       GetBValue(c));
    }
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(hwnd, screen);
  return pixels;
}

void ClickLine(const platform::TListBox& list, int row, HeldKey key) {
  ClickAt(Window(list), PointAtLine(list, row), key);
}

void DoubleClickLine(const platform::TListBox& list, int row) {
  DoubleClickAt(Window(list), PointAtLine(list, row));
}

void DropFiles(const platform::TListBox& list, const std::vector<std::string>& paths) {
  HWND hwnd = Window(list);
  // The shell drops files only on a window that takes them.
  if ((GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0) {
    return;
  }
  // As the shell hands a drop over: a DROPFILES header, then the wide paths, each ended by a
  // NUL and the list by another.
  std::wstring names;
  for (const std::string& path : paths) {
    names += platform::win32::WidenAnsi(path);
    names += L'\0';
  }
  names += L'\0';
  const std::size_t bytes = names.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + bytes);
  ASSERT_NE(memory, nullptr);
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  RECT client{};
  GetClientRect(hwnd, &client);
  header->pt = {client.right / 2, client.bottom / 2};
  header->fNC = FALSE;
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), bytes);
  GlobalUnlock(memory);
  // The window that takes the drop finishes it, which frees the memory.
  if (PostMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0) == FALSE) {
    GlobalFree(memory);
    ADD_FAILURE() << "the drop could not be posted";
    return;
  }
  HandlePendingEvents();
}

void Press(const platform::TButton& button) {
  HWND hwnd = Window(button);
  // The mouse reaches only a button that is shown and enabled. Its click reaches the program as
  // the button reports it to its parent: the button's own press and release would need the
  // focus, which another test program's window may take meanwhile.
  if (IsWindowVisible(hwnd) != FALSE && IsWindowEnabled(hwnd) != FALSE) {
    SendMessageW(GetParent(hwnd), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(hwnd), static_cast<WORD>(BN_CLICKED)),
                 reinterpret_cast<LPARAM>(hwnd));
  }
}

void Press(const platform::TCheckBox& box) {
  HWND hwnd = Window(box);
  // As the system's click does: the box turns its mark over, then tells its parent.
  if (IsWindowVisible(hwnd) != FALSE && IsWindowEnabled(hwnd) != FALSE) {
    const bool checked = SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SendMessageW(hwnd, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
    SendMessageW(GetParent(hwnd), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(hwnd), static_cast<WORD>(BN_CLICKED)),
                 reinterpret_cast<LPARAM>(hwnd));
  }
}

void PressEnter(const platform::TListBox& list) {
  HWND hwnd = Window(list);
  // A person's key goes to the list that has the focus; the message loop's dialog handling
  // reads it from there, and other test programs' windows on the same desktop may have taken
  // it from this window meanwhile.
  SetFocus(hwnd);
  Deliver(hwnd, WM_KEYDOWN, VK_RETURN, 1);
  Deliver(hwnd, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001U));
}

void Type(const platform::TEdit& edit, const std::string& text) {
  HWND hwnd = Window(edit);
  const LRESULT end = GetWindowTextLengthW(hwnd);
  SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(end), end);
  for (const wchar_t key : Widen(text)) {
    Deliver(hwnd, WM_CHAR, key, 1);
  }
}

namespace {

HWND HeaderOf(const platform::TListView& list) {
  return reinterpret_cast<HWND>(SendMessageW(Window(list), LVM_GETHEADER, 0, 0));
}

// A key pressed at hwnd as the system posts it, with the keys held given in the keyboard's
// state for its time.
void DeliverKey(HWND hwnd, WPARAM key, std::initializer_list<int> held = {}) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  BYTE before[256] = {};
  std::copy(std::begin(keys), std::end(keys), std::begin(before));
  for (const int h : held) {
    keys[h] = 0x80;
  }
  SetKeyboardState(keys);
  Deliver(hwnd, WM_KEYDOWN, key, 1);
  Deliver(hwnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001U));
  SetKeyboardState(before);
}

// The centre of a row's first cell in the list's client pixels, the row scrolled into view and
// the cursor put there (as for a list box's line).
LPARAM PointAtRow(const platform::TListView& list, int row) {
  HWND hwnd = Window(list);
  SendMessageW(hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  RECT r{};
  r.left = LVIR_LABEL;
  SendMessageW(hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  POINT onScreen = centre;
  ClientToScreen(hwnd, &onScreen);
  SetCursorPos(onScreen.x, onScreen.y);
  return MAKELPARAM(centre.x, centre.y);
}

}  // namespace

std::vector<std::string> ColumnCaptions(const platform::TListView& list) {
  const auto count = static_cast<int>(SendMessageW(HeaderOf(list), HDM_GETITEMCOUNT, 0, 0));
  std::vector<std::string> captions;
  for (int column = 0; column < count; ++column) {
    wchar_t text[256] = {};
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = text;
    info.cchTextMax = 256;
    SendMessageW(Window(list), LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&info));
    captions.push_back(NarrowUtf8(text));
  }
  return captions;
}

int ShownRows(const platform::TListView& list) {
  return static_cast<int>(SendMessageW(Window(list), LVM_GETITEMCOUNT, 0, 0));
}

std::string CellText(const platform::TListView& list, int row, int column) {
  std::wstring text(1024, L'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  const auto length = SendMessageW(Window(list), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                   reinterpret_cast<LPARAM>(&item));
  text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return NarrowUtf8(text);
}

std::vector<int> SelectedRows(const platform::TListView& list) {
  std::vector<int> rows;
  int row = -1;
  while ((row = static_cast<int>(SendMessageW(Window(list), LVM_GETNEXTITEM,
                                              static_cast<WPARAM>(row), LVNI_SELECTED))) >= 0) {
    rows.push_back(row);
  }
  return rows;
}

ShownSortMark SortMark(const platform::TListView& list) {
  HWND header = HeaderOf(list);
  const auto count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int column = 0; column < count; ++column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
    if ((item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) != 0) {
      return {column, (item.fmt & HDF_SORTDOWN) != 0};
    }
  }
  return {};
}

void ClickRow(const platform::TListView& list, int row, HeldKey key) {
  ClickAt(Window(list), PointAtRow(list, row), key);
}

void DoubleClickRow(const platform::TListView& list, int row) {
  DoubleClickAt(Window(list), PointAtRow(list, row));
}

void ClickColumn(const platform::TListView& list, int column) {
  HWND header = HeaderOf(list);
  RECT r{};
  SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(header, WM_LBUTTONUP, 0, at);
  HandlePendingEvents();
}

void PressEnter(const platform::TListView& list) {
  HWND hwnd = Window(list);
  SetFocus(hwnd);
  DeliverKey(hwnd, VK_RETURN);
}

void PressSelectAll(const platform::TListView& list) {
  HWND hwnd = Window(list);
  SetFocus(hwnd);
  DeliverKey(hwnd, 'A', {VK_CONTROL});
}

std::string AccessibleName(const platform::TControl& control) {
  HWND hwnd = Window(control);
  if (IsClass(hwnd, L"Button") || IsClass(hwnd, L"Static")) {
    return NarrowUtf8(WindowText(hwnd));
  }
  // A control without a caption of its own is named by the label right before it.
  HWND before = GetWindow(hwnd, GW_HWNDPREV);
  return before != nullptr && IsClass(before, L"Static") ? NarrowUtf8(WindowText(before))
                                                         : std::string();
}

void PressTab(const platform::TForm& form, bool backwards) {
  HWND target = KeyTarget(form);
  // A posted key leaves the keyboard's state as it is: Shift is held in it for the key's time.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  const BYTE shift = keys[VK_SHIFT];
  if (backwards) {
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
  }
  Deliver(target, WM_KEYDOWN, VK_TAB, 0x000F0001);
  Deliver(target, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC00F0001U));
  keys[VK_SHIFT] = shift;
  SetKeyboardState(keys);
}

void PressEscape(const platform::TForm& form) {
  HWND target = KeyTarget(form);
  Deliver(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  Deliver(target, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001U));
}

std::string FocusedControl(const platform::TForm& form) {
  HWND window = Window(form);
  // The focus may lie in a part of a control, such as a combo box's field.
  for (HWND focus = GetFocus(); focus != nullptr && focus != window; focus = GetParent(focus)) {
    const std::string name = NameOf(focus);
    if (!name.empty()) {
      return IsChild(window, focus) != FALSE ? name : std::string();
    }
  }
  return {};
}

bool IsActive(const platform::TForm& form) {
  return GetActiveWindow() == Window(form);
}

}  // namespace sw::test
