// The program's small random generator.
#pragma once

#include <cstdint>

#include "port/host.h"

namespace vornak {

struct RandomState {
  std::uint32_t state = 0x050000;  // 24 bits
};

// Steps the state once and returns it as a real in [0, 1).
float random_unit(RandomState& random);
// Replaces bits 8..23 of the state from the time of day.
void seed_random(RandomState& random, const TimeOfDay& time);

}  // namespace vornak
