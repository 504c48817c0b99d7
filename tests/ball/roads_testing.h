// Finding the shots of a whole run by the prompts they were taken at.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/sim_run.h"

namespace vornak::ball_testing {

// The shot taken at the `nth` (from 0) wait whose transcript line ends with `prompt`
// ("KEY" for a wait for any key).
inline const Shot& shot_at(const test::SimRun& run, std::string_view prompt, int nth = 0) {
  for (std::size_t i = 0; i < run.transcript.size(); ++i) {
    const std::string& line = run.transcript[i];
    if (line.size() >= prompt.size() &&
        line.compare(line.size() - prompt.size(), prompt.size(), prompt) == 0 && nth-- == 0) {
      return run.shots.at(i);
    }
  }
  ADD_FAILURE() << "no wait at \"" << prompt << "\"";
  static const Shot kNone{};
  return kNone;
}

// How many waits were at `prompt`.
inline int waits_at(const test::SimRun& run, std::string_view prompt) {
  int count = 0;
  for (const std::string& line : run.transcript) {
    count += line.size() >= prompt.size() &&
             line.compare(line.size() - prompt.size(), prompt.size(), prompt) == 0;
  }
  return count;
}

}  // namespace vornak::ball_testing
