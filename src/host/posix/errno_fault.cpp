/*
 * A single switch sorts errno values into file faults; the caller's fallback covers the rest.
 */
#include "host/posix/errno_fault.h"

#include <cerrno>

namespace vornak {

FileFault fault_from_errno(int error, FileFault otherwise) {
  switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names share one value, a second case label for it would not compile.
    case EWOULDBLOCK:
#endif
    case EBUSY:
    case ETXTBSY:
    case EDEADLK:
    case ENOLCK:
      return FileFault::Sharing;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return FileFault::Access;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileFault::DiskFull;
    default:
      return otherwise;
  }
}

}  // namespace vornak
