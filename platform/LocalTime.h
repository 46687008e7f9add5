// A moment as the clock of the system's own time zone shows it.
#pragma once

#include <cstdint>

namespace sw::platform {

// A moment as the clock of the system's time zone shows it, to the minute.
struct LocalTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
};

// The moment seconds after the start of 1970 (UTC), in the system's time zone.
LocalTime LocalTimeOf(std::int64_t seconds);

}  // namespace sw::platform
