// Each Windows error code that a disk operation meets, as its portable kind.
#include "platform/win32/WindowsError.h"

namespace sw::platform::win32 {
namespace {

// Turns a raw Windows error code into one of the portable kinds of disk error. LastWindowsError
// fetches the calling thread's code and hands it to FromWindowsError, which answers success itself
// and leaves the other codes to this switch. The number travels beside the kind, so codes that
// share a kind, such as the two for a full disk, can still be told apart.
DiskError KindOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_UNIT:
      return DiskError::NotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return DiskError::Exists;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_DELETE_PENDING:
      return DiskError::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return DiskError::InUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return DiskError::NoSpace;
    case ERROR_WRITE_PROTECT:
      return DiskError::ReadOnly;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_NOT_READY:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETNAME_DELETED:
      return DiskError::Io;
    case ERROR_NOT_SAME_DEVICE:
      return DiskError::CrossDevice;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_FUNCTION:
      return DiskError::InvalidArgument;
    case ERROR_NOT_SUPPORTED:
      return DiskError::NotSupported;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return DiskError::NameTooLong;
    case ERROR_TOO_MANY_LINKS:
    case ERROR_CANT_RESOLVE_FILENAME:
      return DiskError::TooManyLinks;
    case ERROR_TOO_MANY_OPEN_FILES:
      return DiskError::TooManyOpenFiles;
    case ERROR_BUSY:
    case ERROR_DRIVE_LOCKED:
    case ERROR_PATH_BUSY:
      return DiskError::Busy;
    case ERROR_DIRECTORY:
      return DiskError::NotFolder;
    case ERROR_DIR_NOT_EMPTY:
      return DiskError::NotEmpty;
    case ERROR_FILE_TOO_LARGE:
      return DiskError::TooLarge;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return DiskError::InvalidName;
    // A code without a case is still a failure: it comes out as Other, with its number kept by the
    // caller.
    default:
      return DiskError::Other;
  }
}

}  // namespace

SystemError FromWindowsError(DWORD code) {
  // Success has to be caught first, because the switch has no case for it and would make it Other.
  if (code == ERROR_SUCCESS) {
    return {};
  }
  return {KindOf(code), static_cast<int>(code)};
}

SystemError LastWindowsError() {
  // A later system call on this thread may overwrite the code, even one made by a destructor or a
  // log line in between.
  return FromWindowsError(::GetLastError());
}

}  // namespace sw::platform::win32
