// The keyboard focus in a form of the Win32 controls.
#pragma once

#include <windows.h>

// The keyboard focus in a form of the Win32 controls. A form keeps its own tab sequence rather
// than the system's z-order, which is also the order in which controls cover each other: the
// info panel lies on top of the controls it covers, yet comes late in the sequence.

namespace sw::platform {

struct NativeControl;

namespace win32 {

// Moves the focus from the control of top's form that has it to the next (or the previous) one
// of its tab sequence that can take it: shown and enabled. An edit field's text is selected as
// it takes the focus. False when top is no form with a tab sequence; the key is then left to the
// system.
bool MoveAlongTabSequence(HWND top, bool backwards);

// Gives the focus to a control of the form, unless one of them has it already: to the one that
// had it when the form was last left, when it can still take it, else to the first of the tab
// sequence that can.
void FocusInside(NativeControl& form);

// Keeps the control of the form that has the focus, as the form is left.
void KeepFocus(NativeControl& form);

}  // namespace win32
}  // namespace sw::platform
