// Running the whole program in-process on the simulated host, from a key script, and
// finding the shots of a run by the prompts they were taken at. Use it for whole runs in
// process; replay_runner.h when the real vornak-replay binary itself is under test.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/shot.h"
#include "host/sim/sim_host.h"

namespace vornak::test {

struct SimOptions {
  TimeOfDay clock{};  // the time of day at start
  // Runs command lines; when empty, every command "runs" and prints nothing, so tests do
  // not depend on the machine's interpreter. Set it to vornak::run_command_line for real.
  std::function<CommandResult(std::string_view)> command_runner;
  // The current directory for the run (where answ.dat is looked for); unchanged if empty.
  std::optional<std::filesystem::path> directory;
};

struct SimRun {
  int status = 0;                       // the program's exit status; 3 when the script ran out
  bool script_exhausted = false;        // the program waited for a key the script did not have
  std::vector<Shot> shots;              // one per wait for typed input
  std::optional<Shot> final_shot;       // the picture as the program ended
  std::vector<std::string> transcript;  // "TICK ROW COLUMN PROMPT" / "TICK KEY", per shot
  std::vector<std::string> sound_log;   // "TICK FREQUENCY_HZ DURATION_TICKS"
  std::vector<std::string> commands;    // command lines run, in order
  int bells = 0;
  Cycles end_time = 0;  // virtual time when it ended
  std::size_t script_lines_left = 0;
};

// Runs the program with the key script (the replay's script language). A script error
// throws ScriptError.
SimRun run_sim(std::string_view script, SimOptions options = {});

// A command runner for SimOptions that records nothing and prints `output`.
std::function<CommandResult(std::string_view)> command_printing(std::string output);

// Options for a simulated host of a test's own: the clock at noon, and command lines that
// go to `runner`, or else run nothing and print nothing.
SimHostOptions at_noon(std::function<CommandResult(std::string_view)> runner = {});

// The shot taken at the `nth` (from 0) wait whose transcript line ends with `prompt`
// ("KEY" for a wait for any key); a failure of the test when there is none.
const Shot& shot_at(const SimRun& run, std::string_view prompt, int nth = 0);
// How many waits were at `prompt`.
int waits_at(const SimRun& run, std::string_view prompt);

}  // namespace vornak::test
