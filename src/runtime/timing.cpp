#include "runtime/timing.h"

#include <string>

namespace vornak {

namespace {
// Beyond this a pause has no time limit.
constexpr std::int32_t kLongestTimedPause = 131'072;
}  // namespace

std::int64_t pause_ticks(std::int32_t seconds) {
  const std::int64_t n = seconds;
  // 18.2 ticks a second: 18 per second plus a fifth, remainders 3 and 4 rounding up.
  return 18 * n + (n + 2) / 5;
}

void sleep_seconds(Console& console, std::int32_t seconds) {
  Cycles deadline = kForever;
  if (seconds > 0 && seconds < kLongestTimedPause) {
    // The count starts at the next tick of the system clock.
    const Cycles tick = console.host.now() / kClockTickCycles;
    deadline = (tick + pause_ticks(seconds)) * kClockTickCycles;
  }
  // Keys that went down before the pause are typed ahead; they do not end it.
  console.collect_keys();
  while (console.host.now() < deadline) {
    console.wait(deadline);
    if (console.collect_keys() > 0) return;
  }
}

KeyEvent wait_any_key(Console& console) {
  console.collect_keys();
  console.keys.clear();
  const std::string printed = console.display.take_printed();
  console.host.input_wait_begins(InputWait{InputWait::Kind::AnyKey, 0, 0, {}, printed},
                                 console.display.frame());
  for (;;) {
    console.collect_keys();
    if (auto key = console.keys.pop()) {
      return *key;
    }
    console.wait(kForever);
  }
}

}  // namespace vornak
