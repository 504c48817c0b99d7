// Windows' error codes as the program's own few kinds of file fault, as
// host/posix/errno_fault.h does for errno.
#pragma once

#include <cstdint>

#include "port/host.h"

namespace vornak {

// Locks, sharing conflicts and busy files are sharing faults; access refused, a
// write-protected disk or a directory in the way is an access fault; a full disk or quota,
// or a file past its size limit, is a full disk; anything else (a missing file or folder
// among them) is `otherwise`. `error` is a GetLastError() value.
FileFault fault_from_win32(std::uint32_t error, FileFault otherwise);

}  // namespace vornak
