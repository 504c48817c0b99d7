/*
 * Moves keys, beeps and pictures between the program's state and the host; wait and
 * present_while_busy sound pending beeps first and check for an end request last, so ProgramEnd
 * can leave either one.
 */
#include "runtime/console.h"

#include "runtime/run_failure.h"

namespace vornak {

void Console::flush_bells() {
  for (int n = display.take_bells(); n > 0; --n) host.bell();
}

void Console::end_if_requested() const {
  if (host.end_requested()) throw ProgramEnd{0};
}

void Console::wait(Cycles deadline) {
  flush_bells();
  host.wait(display.frame(), deadline);
  end_if_requested();
}

void Console::present_while_busy() {
  flush_bells();
  host.present_while_busy(display.frame());
  end_if_requested();
}

int Console::collect_keys() {
  int went_down = 0;
  while (auto key = host.take_key()) {
    ++went_down;
    if (key->key != Key::Modifier) keys.push(*key);
  }
  return went_down;
}

}  // namespace vornak
