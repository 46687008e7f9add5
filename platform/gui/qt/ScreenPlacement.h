// Where a window is placed on Qt's screen.
#pragma once

class QWidget;

namespace sw::platform {

// Moves a window so that its frame, at the size it has now, is centred on the screen it is on.
void CentreOnScreen(QWidget& window);

}  // namespace sw::platform
