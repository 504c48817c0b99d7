/*
 * Sorts a GetLastError() code into a FileFault with one stateless switch, leaving codes it does
 * not list to the caller's choice.
 */
#include "host/windows/win32_fault.h"

#include <windows.h>

namespace vornak {

FileFault fault_from_win32(std::uint32_t error, FileFault otherwise) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_LOCK_FAILED:
    case ERROR_BUSY:
    case ERROR_DRIVE_LOCKED:
    case ERROR_USER_MAPPED_FILE:
      return FileFault::Sharing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_INVALID_ACCESS:
    case ERROR_DIRECTORY:
    case ERROR_CANT_ACCESS_FILE:
      return FileFault::Access;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case 1295:  // ERROR_DISK_QUOTA_EXCEEDED, missing from mingw-w64's headers
    case ERROR_FILE_TOO_LARGE:
      return FileFault::DiskFull;
    // ERROR_FILE_NOT_FOUND lands here: open_for_reading passes NotFound and gets it back, while
    // replace passes Access for its own failures.
    default:
      return otherwise;
  }
}

}  // namespace vornak
