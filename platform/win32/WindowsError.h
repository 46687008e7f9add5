// Windows' error codes (GetLastError) as the portable kinds of refusal.
#pragma once

#include <windows.h>

#include "platform/DiskError.h"

namespace sw::platform::win32 {

// A system error code (GetLastError()) as the portable kind with its German text.
SystemError FromWindowsError(DWORD code);
// The calling thread's last error, taken at once after the failed call.
SystemError LastWindowsError();

}  // namespace sw::platform::win32
