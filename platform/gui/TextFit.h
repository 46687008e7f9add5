// The windows' font height, and the height at which a text fits the room it has.
#pragma once

#include <functional>

namespace sw::platform {

// The pixel height of the windows' font, which their layout was made for.
inline constexpr int WindowFontPixels = 11;

// The font height, at most WindowFontPixels, at which a text of widthAt(pixels) fits room: the
// window's own when it fits (as MS Sans Serif does), else the largest smaller one that does (a
// face the system puts in its place may run a few pixels wider), down to a legible least.
int FittingFontPixels(int room, const std::function<int(int pixels)>& widthAt);

}  // namespace sw::platform
