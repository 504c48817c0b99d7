// Pauses on the 18.2065 Hz system clock.
#pragma once

#include <cstdint>

#include "runtime/console.h"

namespace vornak {

// The pause of n seconds in system clock ticks: 18n + round(n / 5).
std::int64_t pause_ticks(std::int32_t seconds);

// Pauses for whole seconds, or until a key goes down. 0, negative or >= 131072: no limit.
void sleep_seconds(Console& console, std::int32_t seconds);

// Waits for one key press and returns it (the failure report's wait). Keys already typed
// are discarded first.
KeyEvent wait_any_key(Console& console);

}  // namespace vornak
