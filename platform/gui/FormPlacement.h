#pragma once

class QWidget;

namespace sw::platform {

// The frame of the program's windows: a title with system menu, minimize and close box, no
// maximize box; the size is fixed by the window itself.
void SetFixedFrame(QWidget* window);
// Moves a window so that its frame is centred on the screen it is on.
void CentreOnScreen(QWidget* window);

}  // namespace sw::platform
