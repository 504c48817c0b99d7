// The real clock: the steady clock since start-up, counted in timer cycles, and the local
// time of day.
#pragma once

#include <chrono>
#include <cstdint>

#include "port/host.h"

namespace vornak {

inline constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// Whole timer cycles elapsed in `ns` nanoseconds, rounded down, exactly (no overflow for
// any time a program can run).
constexpr Cycles cycles_from_nanoseconds(std::int64_t ns) {
  const std::int64_t seconds = ns / kNanosecondsPerSecond;
  const std::int64_t rest = ns % kNanosecondsPerSecond;
  return seconds * kTimerHz + rest * kTimerHz / kNanosecondsPerSecond;
}

// The nanoseconds from now until `cycles`, rounded up, so a wait never ends early.
constexpr std::int64_t nanoseconds_from_cycles(Cycles cycles) {
  const std::int64_t seconds = cycles / kTimerHz;
  const std::int64_t rest = cycles % kTimerHz;
  return seconds * kNanosecondsPerSecond + (rest * kNanosecondsPerSecond + kTimerHz - 1) / kTimerHz;
}

class SteadyClock {
 public:
  SteadyClock() : start_(std::chrono::steady_clock::now()) {}
  Cycles now() const {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return cycles_from_nanoseconds(
        std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// The local wall clock.
TimeOfDay local_time_of_day();

}  // namespace vornak
