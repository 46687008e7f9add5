// A count with its noun in the number the count asks for, for the program's own German texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sw::jobs {

// The count and its noun, singular for 1 and plural otherwise: "1 Byte", "2 Bytes", "0 Sektoren".
std::string Counted(std::uint64_t count, std::string_view one, std::string_view many);

}  // namespace sw::jobs
