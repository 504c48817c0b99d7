#include "runtime/numbers/rounding.h"

#include <cmath>

#include "runtime/run_failure.h"

namespace vornak {

float floor_real(float x) {
  return std::floor(x);
}

std::int16_t round_integer(float x) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  const float r = std::nearbyint(x);
  if (!(r >= -32768.0f && r <= 32767.0f)) throw RunFailure{ErrorCode::Overflow, Site::RoundInteger};
  return static_cast<std::int16_t>(r);
}

}  // namespace vornak
