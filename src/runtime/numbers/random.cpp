#include "runtime/numbers/random.h"

#include <cstdint>
#include <cstring>

namespace vornak {

namespace {
constexpr std::uint32_t kModulus = 1u << 24;
constexpr std::uint32_t kMultiplier = 16'598'013;
constexpr std::uint32_t kIncrement = 12'820'163;
}  // namespace

float random_unit(RandomState& random) {
  const std::uint64_t next =
      (static_cast<std::uint64_t>(random.state) * kMultiplier + kIncrement) % kModulus;
  random.state = static_cast<std::uint32_t>(next);
  // A multiple of 2^-24 below 1: exact in single precision.
  return static_cast<float>(random.state) / static_cast<float>(kModulus);
}

void seed_random(RandomState& random, const TimeOfDay& time) {
  const int hundredths =
      ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
  // The count of hundredths is exact in a float; one division rounds it once.
  const float seconds = static_cast<float>(hundredths) / 100.0f;
  const double widened = seconds;
  static_assert(sizeof widened == sizeof(std::uint64_t));
  std::uint64_t bits = 0;
  std::memcpy(&bits, &widened, sizeof bits);  // a bit_cast that every standard library has
  const std::uint32_t word = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  random.state = (random.state & 0xFF) | (word << 8);
}

}  // namespace vornak
