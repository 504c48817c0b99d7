/*
 * Hands pending bells, then the frame, to the host, and queues the key-downs it takes back.
 */
#include "presentation/console.h"

namespace vornak {

void Console::flush_bells() {
  for (int n = display.take_bells(); n > 0; --n) host.bell();
}

void Console::wait(Cycles deadline) {
  flush_bells();
  host.wait(display.frame(), deadline);
}

void Console::present_while_busy() {
  flush_bells();
  host.present_while_busy(display.frame());
}

int Console::collect_keys() {
  int went_down = 0;
  while (auto key = host.take_key()) {
    // Counted before the filter: a lone Shift returns 1 yet queues nothing.
    ++went_down;
    if (key->key != Key::Modifier) keys.push(*key);
  }
  return went_down;
}

}  // namespace vornak
