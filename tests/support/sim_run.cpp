/*
 * Runs the program against a simulated host and copies what the host recorded into a SimRun, which
 * shot_at and waits_at then search by prompt. The script is parsed before the current directory
 * changes, and the directory is restored when run_sim leaves, even by an exception.
 */
#include "support/sim_run.h"

#include <gtest/gtest.h>

#include "host/common/key_script.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"
#include "support/temp_dir.h"

namespace vornak::test {

std::function<CommandResult(std::string_view)> command_printing(std::string output) {
  // The closure owns its copy of the text, so it can outlive this call and answer repeatedly.
  return [output = std::move(output)](std::string_view) {
    CommandResult result;
    result.output = output;
    return result;
  };
}

SimHostOptions at_noon(std::function<CommandResult(std::string_view)> runner) {
  SimHostOptions options;
  options.clock = TimeOfDay{12, 0, 0, 0};
  options.command_runner = runner ? std::move(runner) : command_printing("");
  return options;
}

SimRun run_sim(std::string_view script, SimOptions options) {
  SimHostOptions host_options;
  host_options.clock = options.clock;
  host_options.command_runner =
      options.command_runner ? options.command_runner : command_printing("");
  SimHost host(parse_key_script(script), std::move(host_options));

  std::optional<ScopedCurrentDir> in_dir;
  if (options.directory) in_dir.emplace(*options.directory);

  SimRun run;
  run.status = run_program(host, TitleScreen);
  // Running out of script replaces whatever status run_program returned.
  if (host.script_ran_out()) {
    run.status = 3;
    run.script_exhausted = true;
  }
  run.shots = host.shots();
  run.final_shot = host.final_shot();
  run.transcript = host.transcript();
  run.sound_log = host.sound_log();
  run.commands = host.commands();
  run.bells = host.bells();
  run.end_time = host.now();
  run.script_lines_left = host.script_lines_left();
  return run;
}

const Shot& shot_at(const SimRun& run, std::string_view prompt, int nth) {
  for (std::size_t i = 0; i < run.transcript.size(); ++i) {
    // Transcript line i belongs to shot i. The && lets nth count down on matching lines only: with
    // nth 1 the first match lowers it to 0 and the second is returned.
    if (run.transcript[i].ends_with(prompt) && nth-- == 0) return run.shots.at(i);
  }
  ADD_FAILURE() << "no wait at \"" << prompt << "\"";
  // Static, so the returned reference stays valid; ADD_FAILURE records the failure but lets the
  // test go on.
  static const Shot kNone{};
  return kNone;
}

int waits_at(const SimRun& run, std::string_view prompt) {
  int count = 0;
  for (const std::string& line : run.transcript) count += line.ends_with(prompt) ? 1 : 0;
  return count;
}

}  // namespace vornak::test
