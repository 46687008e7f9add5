// A message broken into the lines its box shows.
#pragma once

#include <functional>
#include <string>

namespace sw::platform {

// Breaks a message into the lines its box shows, each at most maxWidth wide as widthOf
// measures it: between words, and inside a word only after a path separator ("/" or "\"), so
// that a long path is never cut inside a name. A word or a name wider than maxWidth on its
// own keeps a line of its own (the box widens for it). Line breaks in text stay; the lines
// are joined with "\n".
std::string BreakMessage(const std::string& text, int maxWidth,
                         const std::function<int(const std::string&)>& widthOf);

}  // namespace sw::platform
