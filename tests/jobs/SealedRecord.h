// A set record's text sealed anew, for tests that change a value of a record.
#pragma once

#include <algorithm>
#include <string>

#include "platform/Sha256.h"

namespace sw::jobs::test {

// The text with its last line made anew, as the program would have written it: so that a
// change to a value is judged by the value, not by the proof that it was changed.
inline std::string Sealed(std::string text) {
  text.erase(text.rfind("ende "));
  platform::Sha256 hash;
  hash.Update(text.data(), text.size());
  const auto lines = std::count(text.begin(), text.end(), '\n');
  return text + "ende " + std::to_string(lines) + " " + platform::HexOf(hash.Finish()) + "\n";
}

}  // namespace sw::jobs::test
