#include "platform/FaultPoint.h"

namespace sw::platform::detail {

int FaultPoint(FileOp /*op*/, const std::filesystem::path& /*path*/) noexcept {
  return 0;
}

}  // namespace sw::platform::detail
