// A program of ours starting on Windows.
#include "host/system/process_start.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace vornak {
namespace {

bool usable(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void prepare_process() {
  // A window program gets no console. Started from a terminal, it writes --help, --version
  // and its error lines there; a stream its starter redirected stays where it goes.
  const bool output = usable(STD_OUTPUT_HANDLE);
  const bool errors = usable(STD_ERROR_HANDLE);
  if ((!output || !errors) && AttachConsole(ATTACH_PARENT_PROCESS) != 0) {
    if (!output) std::freopen("CONOUT$", "w", stdout);
    if (!errors) std::freopen("CONOUT$", "w", stderr);
  }
  // Line ends as written: '\n' alone, as on Linux, in a file or a pipe.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace vornak
