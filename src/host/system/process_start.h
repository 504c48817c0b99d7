// What a program of ours sets up first, as this system needs it. One declaration for every
// system; the build chooses the implementation (host/posix/process_start.cpp or
// host/windows/process_start.cpp).
#pragma once

namespace vornak {

// On Linux a file size limit fails a write with a message instead of killing the program
// (SIGXFSZ ignored). On Windows a window program started from a terminal writes its lines
// to that terminal, and the standard streams are binary, so that what goes to a file or a
// pipe is byte for byte what Linux writes.
void prepare_process();

}  // namespace vornak
