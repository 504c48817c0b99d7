// System error numbers as the program's own few kinds of file fault.
#pragma once

#include "port/host.h"

namespace vornak {

// Locks and busy files are sharing faults; access refused by permissions, a read-only file
// system or a directory in the way is an access fault; a full disk or quota, or a file past
// its size limit, is a full disk; anything else is `otherwise`.
FileFault fault_from_errno(int error, FileFault otherwise);

}  // namespace vornak
