// The POSIX system's error codes (errno) as the portable kinds of refusal, each with its text.
#pragma once

#include "platform/DiskError.h"

namespace sw::platform::posix {

// An errno value as the portable kind, with the code kept; none for 0.
SystemError FromPosixError(int code);
// errno as it is now, taken at once after the failed call.
SystemError LastPosixError();

}  // namespace sw::platform::posix
