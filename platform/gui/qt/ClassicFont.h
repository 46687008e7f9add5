// The windows' font on Qt.
#pragma once

#include <QFont>

namespace sw::platform {

// The windows' font: MS Sans Serif at a pixel height of 11 where it is installed, else the
// nearest sans-serif face at the same pixel height.
QFont ClassicFont();

}  // namespace sw::platform
