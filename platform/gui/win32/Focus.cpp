// Tab and Shift+Tab along a form's own tab sequence, and the focus kept inside a form.
#include "platform/gui/win32/Focus.h"

#include <algorithm>

#include "platform/gui/win32/Win32Controls.h"

namespace sw::platform::win32 {
namespace {

bool TakesFocus(HWND control) {
  return control != nullptr && IsWindow(control) != FALSE && IsWindowVisible(control) != FALSE &&
         IsWindowEnabled(control) != FALSE;
}

// The control of the sequence that holds the focus (the focus may lie in a part of it, such as
// a combo box's list), or the sequence's end.
auto FocusedIn(const std::vector<HWND>& sequence) {
  const HWND focus = GetFocus();
  return std::find_if(sequence.begin(), sequence.end(), [focus](HWND control) {
    return focus != nullptr && (focus == control || IsChild(control, focus) != FALSE);
  });
}

void Focus(HWND control) {
  SetFocus(control);
  // As the system's dialogs do: a field reached by the keyboard has its text selected.
  if ((SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessageW(control, EM_SETSEL, 0, -1);
  }
}

}  // namespace

bool MoveAlongTabSequence(HWND top, bool backwards) {
  const NativeControl* form = NativeOf(top);
  if (form == nullptr || form->form == nullptr || form->tabSequence.empty()) {
    return false;
  }
  const std::vector<HWND>& sequence = form->tabSequence;
  const auto count = static_cast<std::ptrdiff_t>(sequence.size());
  const auto focused = FocusedIn(sequence);
  // From nowhere, Tab goes to the first control and Shift+Tab to the last.
  std::ptrdiff_t at = focused == sequence.end() ? (backwards ? 0 : -1) : focused - sequence.begin();
  for (std::ptrdiff_t step = 0; step < count; ++step) {
    at = (at + (backwards ? count - 1 : 1)) % count;
    if (TakesFocus(sequence[static_cast<std::size_t>(at)])) {
      Focus(sequence[static_cast<std::size_t>(at)]);
      return true;
    }
  }
  return true;  // nothing can take the focus: the key does nothing
}

void FocusInside(NativeControl& form) {
  const std::vector<HWND>& sequence = form.tabSequence;
  if (FocusedIn(sequence) != sequence.end()) {
    return;
  }
  if (TakesFocus(form.keptFocus) && IsChild(form.hwnd, form.keptFocus) != FALSE) {
    SetFocus(form.keptFocus);
    return;
  }
  const auto first = std::find_if(sequence.begin(), sequence.end(), TakesFocus);
  if (first != sequence.end()) {
    SetFocus(*first);
  }
}

void KeepFocus(NativeControl& form) {
  const HWND focus = GetFocus();
  if (focus != nullptr && IsChild(form.hwnd, focus) != FALSE) {
    form.keptFocus = focus;
  }
}

}  // namespace sw::platform::win32
