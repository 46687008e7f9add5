#pragma once

#include <QIcon>

namespace sw::ui {

// The program's icon, drawn as sektorwerk.svg shows it: an archive of sectors, one of them
// replaced in place. Drawn at run time, so that no image plugin is needed.
QIcon AppIcon();

}  // namespace sw::ui
