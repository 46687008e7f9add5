// A count written with its noun in singular or plural.
#include "jobs/Counted.h"

namespace sw::jobs {

std::string Counted(std::uint64_t count, std::string_view one, std::string_view many) {
  std::string text = std::to_string(count);
  text += ' ';
  text += count == 1 ? one : many;
  return text;
}

}  // namespace sw::jobs
