// The two crossings between the program's 8-bit text and Qt's QString.
#pragma once

#include <QString>
#include <string>

namespace sw::platform {

// The program keeps every path and name as 8-bit text and never converts it; Qt shows and
// edits text as QString. These are the two crossings.

// 8-bit text as shown on screen (file names decoded the way the system names files).
QString ToQString(const std::string& text);
// What the user typed or a dialog returned, as the program's 8-bit text.
std::string ToText(const QString& text);

}  // namespace sw::platform
