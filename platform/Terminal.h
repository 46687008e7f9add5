// The terminal's standard streams: whether one is a terminal, and text written to it.
#pragma once

#include <string_view>

namespace sw::platform {

enum class StandardStream { Output, Error };

// Whether the stream is a terminal (a console on Windows) rather than a file or a pipe.
bool IsTerminal(StandardStream stream);

// Writes text to the stream and flushes it. To a Windows console with the wide-character call,
// so that umlauts show; to a file or a pipe on Windows as UTF-8 throughout, the names in it
// converted from the ANSI code page alike. Elsewhere the text goes out as its bytes.
void WriteText(StandardStream stream, std::string_view text);

}  // namespace sw::platform
