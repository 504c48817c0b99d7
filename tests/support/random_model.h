// The program's random generator, stepped the way the program steps it, written apart
// from the program's own so that a change to either shows.
#pragma once

#include <cstdint>

namespace vornak::test {

// The state seeding from the time of day gives at noon.
inline constexpr std::uint32_t kNoonRandomState = 5'825'792;

struct RandomModel {
  std::uint32_t state;
  float next() {
    state =
        static_cast<std::uint32_t>((std::uint64_t{state} * 16'598'013 + 12'820'163) % 16'777'216);
    return static_cast<float>(state) / 16'777'216.0f;
  }
  // floor(r * k) + 1, as the program picks 1 to k.
  int pick(int k) { return static_cast<int>(next() * static_cast<float>(k)) + 1; }
};

}  // namespace vornak::test
