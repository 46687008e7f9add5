#pragma once

#include <string_view>

namespace sw::platform {

enum class StandardStream { Output, Error };

// Whether the stream is a terminal (a console on Windows) rather than a file or a pipe.
bool IsTerminal(StandardStream stream);

// Writes text to the stream and flushes it. To a file or a pipe the text goes out as its bytes;
// to a Windows console with the wide-character call, so that umlauts show.
void WriteText(StandardStream stream, std::string_view text);

}  // namespace sw::platform
