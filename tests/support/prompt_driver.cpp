/*
 * Sets up a simulated host whose two observers record each wait and then type the next batch of
 * keys.
 */
#include "support/prompt_driver.h"

#include <utility>

namespace vornak::test {
namespace {

SimHostOptions without_script_end() {
  SimHostOptions options;
  options.keep_shots = false;  // each wait's record holds its own
  // Throwing from the callback ends a wait that no key would end.
  options.out_of_keys = []() -> bool { throw NoKeysLeft{}; };
  return options;
}

void press_next(SimHost& sim, std::deque<std::vector<KeyEvent>>& batches) {
  // An empty batch still uses up its turn, so a test can let one wait pass without keys.
  if (batches.empty()) return;
  for (const KeyEvent& key : batches.front()) sim.press({key});
  batches.pop_front();
}

}  // namespace

PromptDriver::PromptDriver() : sim({}, without_script_end()) {
  sim.set_input_wait_observer([this](const InputWait& wait, const Frame& frame) {
    waits.push_back({wait.kind, wait.row, wait.column, std::string(wait.prompt), frame.cursor,
                     take_shot(frame)});
    // Typed after the record is taken, so the shot shows the prompt before these keys.
    press_next(sim, typed_at_prompt);
  });
  sim.set_wait_observer([this](const Frame& frame, Cycles) {
    shots_at_wait.push_back(take_shot(frame));
    cursors_at_wait.push_back(frame.cursor);
    press_next(sim, typed_on_wait);
  });
}

}  // namespace vornak::test
