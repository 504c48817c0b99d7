// Use it when a test must answer each prompt as it comes and see every wait (the line
// editor, typed input, failures at a prompt); screen_rig.h for one screen, sim_run.h for a
// whole scripted run.
// The simulated host as the tests of prompts drive it: keys typed as each prompt comes up
// or at each wait, a record of every wait, and a failure instead of a wait for a key that
// will never come.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/common/shot.h"
#include "host/sim/sim_host.h"
#include "port/host.h"

namespace vornak::test {

// Thrown when the program waits for a key and the test has none left to type: the prompt
// would block for ever.
struct NoKeysLeft : std::runtime_error {
  NoKeysLeft() : std::runtime_error("waited for a key with none left") {}
};

// What the program showed as it began to wait for typed input.
struct PromptWait {
  InputWait::Kind kind;
  int row, column;
  std::string prompt;
  CursorOverlay cursor;  // the editing cursor the frame showed at that moment
  Shot shot;
};

class PromptDriver {
 public:
  PromptDriver();
  PromptDriver(const PromptDriver&) = delete;
  PromptDriver& operator=(const PromptDriver&) = delete;

  // The host; time stands still but for waits with a deadline.
  SimHost sim;

  // Keys that go down at the start of the next prompts, one batch per prompt, like a user
  // who waits for each prompt before typing.
  std::deque<std::vector<KeyEvent>> typed_at_prompt;
  // Keys that go down each time the program waits, one batch per wait, so a test can look
  // at the picture between keys.
  std::deque<std::vector<KeyEvent>> typed_on_wait;

  // The picture and the cursor at each wait.
  std::vector<Shot> shots_at_wait;
  std::vector<CursorOverlay> cursors_at_wait;
  // Each start of a wait for typed input.
  std::vector<PromptWait> waits;
};

}  // namespace vornak::test
