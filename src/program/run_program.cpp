/*
 * Runs the program inside two nested handlers: a failure is reported while the state still exists,
 * and a ProgramEnd, even one thrown during that report, supplies the exit status, which is
 * otherwise 0.
 */
#include "program/run_program.h"

#include "program/program_end.h"
#include "runtime/numbers/random.h"
#include "runtime/sound/sound.h"

namespace vornak {

int run_program(Host& host, void (*first_screen)(ProgramState&)) {
  ProgramState state(host);
  int status = 0;
  try {
    try {
      seed_random(state.console.random, host.time_of_day());
      first_screen(state);
    } catch (const RunFailure& failure) {
      report_failure(state, failure);
    }
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  stop_music(state.console);
  host.restore_startup_display(state.console.display.frame());
  state.console.display.restore_startup_mode();
  return status;
}

}  // namespace vornak
