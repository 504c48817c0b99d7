// SDL logs through the C runtime's stderr (its disk and dummy sound drivers announce
// themselves there), so stderr goes to NUL meanwhile, as it goes to /dev/null on Linux.
#include "host/system/quiet_stderr.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace vornak {

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  saved_ = _dup(_fileno(stderr));
  const int null = _open("NUL", _O_WRONLY | _O_BINARY);
  if (saved_ >= 0 && null >= 0) _dup2(null, _fileno(stderr));
  if (null >= 0) _close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  _dup2(saved_, _fileno(stderr));
  _close(saved_);
}

}  // namespace vornak
