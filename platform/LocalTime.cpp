// A moment in the system's time zone, through the thread-safe form of localtime each system has.
#include "platform/LocalTime.h"

#include <ctime>

namespace sw::platform {

LocalTime LocalTimeOf(std::int64_t seconds) {
  const auto moment = static_cast<std::time_t>(seconds);
  std::tm local{};
#ifdef _WIN32
  if (localtime_s(&local, &moment) != 0) {
    return {};
  }
#else
  if (localtime_r(&moment, &local) == nullptr) {
    return {};
  }
#endif
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

}  // namespace sw::platform
