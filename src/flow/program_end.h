// The normal end, the failure report, and running a command line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "flow/program_state.h"
#include "presentation/run_failure.h"

namespace vornak {

// Command lines longer than this fail before anything runs.
inline constexpr std::size_t kMaxCommandLength = 124;

// Runs one command line through the command interpreter; its output shows at the cursor.
void run_command(Console& console, std::string_view line);

// Ends the program with status 0: music stopped, start-up display back. Never returns.
[[noreturn]] void end_program(Console& console);

// The report row: message, module and address "SSSS:OOOO", where SSSS is the screen that
// was running and OOOO the operation that failed.
std::string failure_row(const RunFailure& failure, ScreenId screen);

// Prints the failure report (or, after a break, only the closing line), waits for a key and
// ends the program. Never returns.
[[noreturn]] void report_failure(ProgramState& state, const RunFailure& failure);

// The whole program on a host: seeds, runs the title and the menus, and turns every way
// of ending into an exit status. The start-up display is back when it returns.
int run_program(Host& host);

}  // namespace vornak
