// vornak: the program in a window of its own.
#include <csignal>
#include <cstdio>
#include <optional>

#include "flow/program_end.h"
#include "host/sdl/sdl_host.h"

int main() {
  // A file size limit must fail a save with a message, not kill the program.
  std::signal(SIGXFSZ, SIG_IGN);
  std::optional<vornak::SdlHost> host;
  try {
    host.emplace();
  } catch (const vornak::SdlUnavailable& e) {
    std::fprintf(stderr, "vornak: %s\n", e.what());
    return 1;
  }
  return vornak::run_program(*host);
}
