// The two rules by which a real becomes a whole number.
#pragma once

#include <cstdint>

namespace vornak {

// The largest whole number not above x.
float floor_real(float x);
// Nearest whole number, halves to the even neighbour; outside -32768..32767 it raises
// RunFailure(Overflow).
std::int16_t round_integer(float x);

}  // namespace vornak
