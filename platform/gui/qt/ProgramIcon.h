// The program's icon on Qt.
#pragma once

#include <QIcon>

namespace sw::platform {

// The program's icon, drawn as ui/sektorwerk.svg shows it: an archive of sectors, one of them
// replaced in place. Drawn at run time, so that no image plugin is needed.
QIcon ProgramIcon();

}  // namespace sw::platform
