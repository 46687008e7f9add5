// The bound of every wait in the tests, which only keeps a broken test from hanging.
#pragma once

#include <chrono>

namespace sw::test {

// Long enough for any machine that runs the tests, sanitizers and a cold wine included; a
// wait that reaches it fails its test with a message instead of holding the run up until the
// test's timeout. It is no measure of speed.
inline constexpr std::chrono::milliseconds WaitBound = std::chrono::seconds(30);

}  // namespace sw::test
