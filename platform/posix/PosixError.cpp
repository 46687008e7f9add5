// Each errno value that a disk operation meets, as its portable kind.
#include "platform/posix/PosixError.h"

#include <cerrno>

namespace sw::platform::posix {
namespace {

DiskError KindOf(int code) {
  switch (code) {
    case ENOENT:
      return DiskError::NotFound;
    case EEXIST:
      return DiskError::Exists;
    case EACCES:
    case EPERM:
      return DiskError::AccessDenied;
    case EWOULDBLOCK:  // a lock another holds (also EAGAIN on Linux)
      return DiskError::InUse;
    case ENOSPC:
    case EDQUOT:
      return DiskError::NoSpace;
    case EROFS:
      return DiskError::ReadOnly;
    case EIO:
      return DiskError::Io;
    case EXDEV:
      return DiskError::CrossDevice;
    case EINVAL:
      return DiskError::InvalidArgument;
    case ENAMETOOLONG:
      return DiskError::NameTooLong;
    case EMLINK:
    case ELOOP:
      return DiskError::TooManyLinks;
    case EMFILE:
    case ENFILE:
      return DiskError::TooManyOpenFiles;
    case EBUSY:
    case ETXTBSY:
      return DiskError::Busy;
    case EISDIR:
      return DiskError::IsFolder;
    case ENOTDIR:
      return DiskError::NotFolder;
    case ENOTEMPTY:
      return DiskError::NotEmpty;
    case EFBIG:
      return DiskError::TooLarge;
    case EOPNOTSUPP:  // also ENOTSUP on Linux
      return DiskError::NotSupported;
    case ENXIO:  // a pipe without a reader, a device that is not there
    case ENODEV:
      return DiskError::NotRegular;
    default:
      return DiskError::Other;
  }
}

}  // namespace

SystemError FromPosixError(int code) {
  if (code == 0) {
    return {};
  }
  return {KindOf(code), code};
}

SystemError LastPosixError() {
  return FromPosixError(errno);
}

}  // namespace sw::platform::posix
