// The page's clock, performance.now() milliseconds, counted in timer cycles.
#pragma once

#include <algorithm>
#include <cmath>

#include "port/host.h"

namespace vornak {

// Whole timer cycles in `ms` milliseconds, rounded down.
inline Cycles cycles_from_milliseconds(double ms) {
  if (!(ms > 0)) return 0;
  return static_cast<Cycles>(std::floor(ms * static_cast<double>(kTimerHz) / 1000.0));
}

// The milliseconds a timer must wait for `cycles` to pass, rounded up so that a wait never
// ends early.
inline double milliseconds_until(Cycles cycles) {
  if (cycles <= 0) return 0;
  return std::ceil(static_cast<double>(cycles) * 1000.0 / static_cast<double>(kTimerHz));
}

// The exact moment of `cycles` in milliseconds.
inline double milliseconds_from_cycles(Cycles cycles) {
  return static_cast<double>(cycles) * 1000.0 / static_cast<double>(kTimerHz);
}

}  // namespace vornak
