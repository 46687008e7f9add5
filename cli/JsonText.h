// Text and names as JSON strings: Unicode where they have it, escaped bytes otherwise.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sw::cli {

// text as a JSON string: as it is when it is valid UTF-8, otherwise with every byte that is
// not part of a valid sequence written as "\xHH" (a backslash, x and two hex digits).
std::string JsonSafe(std::string_view text);

// Sets key to a name or a path as Unicode (on Windows converted from the ANSI code page), and
// when it has no such form, escaped as JsonSafe does with key + "Bytes" beside it, its bytes
// in hex, so that a script can still tell the exact name.
void PutName(nlohmann::ordered_json& object, const std::string& key, std::string_view text);

}  // namespace sw::cli
