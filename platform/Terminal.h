#pragma once

#include <string_view>

namespace sw::platform {

enum class StandardStream { Output, Error };

// Whether the stream is a terminal (a console on Windows) rather than a file or a pipe.
bool IsTerminal(StandardStream stream);

// Writes text to the stream and flushes it. The text goes out as its bytes; this is the one
// place where a console that needs wide characters for umlauts gets them.
void WriteText(StandardStream stream, std::string_view text);

}  // namespace sw::platform
