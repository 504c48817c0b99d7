// The normal end and the failure report.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "program/program_state.h"
#include "runtime/run_failure.h"

namespace vornak {

// Ends the program with status 0: music stopped, start-up display back. Never returns.
[[noreturn]] void end_program(Console& console);

// The report row: message, module and address "SSSS:OOOO", where SSSS is the screen that
// was running and OOOO the operation that failed.
std::string failure_row(const RunFailure& failure, ScreenId screen);

// Prints the failure report (or, after a break, only the closing line), waits for a key and
// ends the program. Never returns.
[[noreturn]] void report_failure(ProgramState& state, const RunFailure& failure);

}  // namespace vornak
