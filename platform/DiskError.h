// Why the system refused a disk operation, the same kinds on every system.
#pragma once

#include <string>

namespace sw::platform {

// Why the system refused a disk operation, the same on every system; each has a German text.
enum class DiskError {
  None = 0,
  NotFound,
  Exists,
  AccessDenied,
  InUse,  // another program (or another run of ours) holds the file
  NoSpace,
  ReadOnly,
  Io,
  CrossDevice,
  InvalidArgument,
  NameTooLong,
  TooManyLinks,
  TooManyOpenFiles,
  Busy,
  IsFolder,
  NotFolder,
  NotEmpty,
  TooLarge,
  NotRegular,  // a device, a pipe or another odd entry where a file is expected
  InvalidName,
  NotSupported,  // the file system does not offer the operation
  Other
};

// A refusal as the system gave it: its portable kind and the system's own code (errno, or
// GetLastError() on Windows), 0 when there was none.
struct SystemError {
  DiskError kind = DiskError::None;
  int code = 0;
  explicit operator bool() const noexcept { return kind != DiskError::None; }
  friend bool operator==(const SystemError& a, DiskError b) noexcept { return a.kind == b; }
};

// The German reason, as shown after the file name; empty for DiskError::None.
std::string ReasonText(SystemError error);

}  // namespace sw::platform
