/*
 * Builds the refusal texts from the limits themselves, so a changed limit shows in its message.
 */
#include "host/common/script_file_causes.h"

#include <cstdio>

#include "host/common/script_file.h"

namespace vornak {

std::string script_too_large_cause() {
  return "is larger than " + std::to_string(kLargestKeyScript >> 20) + " MB";
}

std::string script_timed_out_cause(bool got_some, std::chrono::milliseconds patience) {
  char seconds[32];
  // %g drops trailing zeros: 5000 ms reads as 5, 1500 ms as 1.5.
  std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(patience.count()) / 1000);
  return got_some ? std::string("did not end within ") + seconds + " seconds"
                  : std::string("gave nothing to read within ") + seconds + " seconds";
}

}  // namespace vornak
