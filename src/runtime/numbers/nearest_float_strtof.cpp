#include <cerrno>
#include <cstdlib>

#include "runtime/numbers/nearest_float.h"

namespace vornak {

float nearest_float(const std::string& text) {
  // Digits and an exponent, with no decimal point: strtof reads these the same in every
  // locale, and rounds them correctly however many digits there are.
  const int saved_errno = errno;  // strtof sets ERANGE even for subnormal results
  const float value = std::strtof(text.c_str(), nullptr);
  errno = saved_errno;
  return value;
}

}  // namespace vornak
