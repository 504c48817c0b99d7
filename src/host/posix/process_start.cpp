/*
 * Ignores SIGXFSZ, so a write past the file size limit fails with EFBIG instead of ending the
 * process.
 */
#include "host/system/process_start.h"

#include <csignal>

namespace vornak {

void prepare_process() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace vornak
