// Whether text is well-formed UTF-8, and how long each sequence in it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sw::platform {

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);
// The length of the well-formed UTF-8 sequence at text[at], or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// The program's 8-bit text (a name or a path) as UTF-8, for readers that expect Unicode: on
// Windows converted from the ANSI code page, in which the text is; elsewhere the text itself
// when it is UTF-8 already. Nothing when it has no such form.
std::optional<std::string> Utf8OfText(std::string_view text);

}  // namespace sw::platform
