// The font height at which a text fits its control.
#include "platform/gui/TextFit.h"

namespace sw::platform {
namespace {

constexpr int LeastPixels = 8;

}  // namespace

int FittingFontPixels(int room, const std::function<int(int pixels)>& widthAt) {
  int pixels = WindowFontPixels;
  while (pixels > LeastPixels && widthAt(pixels) > room) {
    --pixels;
  }
  return pixels;
}

}  // namespace sw::platform
