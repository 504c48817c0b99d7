#include "flow/program_end.h"

#include <array>

#include "flow/screens.h"
#include "presentation/random.h"
#include "presentation/sound.h"
#include "presentation/timing.h"

namespace vornak {

namespace {

// The module name field of the report row: the name and one blank.
constexpr std::string_view kModuleField = "QUIVANT ";
constexpr std::string_view kReturnPrompt = "Hit any key to return to system";
// The short pause before the final key wait, so that a key still held from the failing
// moment does not dismiss the report unseen.
constexpr Cycles kPauseBeforeKeyWait = 9 * kClockTickCycles;

std::string hex4(std::uint16_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int i = 3; i >= 0; --i, value = static_cast<std::uint16_t>(value >> 4)) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  }
  return text;
}

void print_command_output(Display& display, std::string_view output) {
  for (std::size_t i = 0; i < output.size(); ++i) {
    const char ch = output[i];
    if (ch == '\n' || (ch == '\r' && i + 1 < output.size() && output[i + 1] == '\n')) {
      if (ch == '\r') ++i;  // a CR LF pair is one line end
      display.line_end();
    } else {
      // One character at a time, so that the output wraps like teletype output instead of
      // jumping to the next row before a long line.
      display.print_text(std::string_view(&output[i], 1), false);
    }
  }
}

// The closing steps of a report: the return prompt, a key, the end.
[[noreturn]] void await_key_and_end(Console& console) {
  Display& display = console.display;
  try {
    display.line_end();
    display.print_text(kReturnPrompt, false);
    const Cycles deadline = console.host.now() + kPauseBeforeKeyWait;
    while (console.host.now() < deadline) {
      console.wait(deadline);
      console.collect_keys();  // a waiting key would end every wait at once
    }
    wait_any_key(console);  // discards keys typed so far, then takes one
    display.line_end();
  } catch (const RunFailure&) {
    // Nothing in a report may raise another report.
  }
  end_program(console);
}

}  // namespace

void run_command(Console& console, std::string_view line) {
  if (line.size() > kMaxCommandLength)
    throw RunFailure{ErrorCode::IllegalFunctionCall, Site::RunCommand};
  stop_music(console);
  console.wait(console.host.now());  // the picture is up before the command runs
  const CommandResult result = console.host.run_command(line);
  console.end_if_requested();
  switch (result.status) {
    case CommandResult::Status::Ran:
      break;
    case CommandResult::Status::CannotStart:
      throw RunFailure{ErrorCode::IllegalFunctionCall, Site::RunCommand};
    case CommandResult::Status::NoMemory:
      throw RunFailure{ErrorCode::OutOfMemory, Site::RunCommand};
  }
  Display& display = console.display;
  if (result.cleared_screen) display.clear_screen();
  print_command_output(display, result.output);
  if (display.cursor_row() == display.rows()) display.line_end();
}

void end_program(Console& console) {
  stop_music(console);
  throw ProgramEnd{0};
}

std::string failure_row(const RunFailure& failure, ScreenId screen) {
  std::string row(failure.message());
  row += " in ";
  row += "module ";
  row += kModuleField;
  row += " at address ";
  row += hex4(static_cast<std::uint16_t>(screen));
  row += ':';
  row += hex4(static_cast<std::uint16_t>(failure.site));
  return row;
}

void report_failure(ProgramState& state, const RunFailure& failure) {
  Console& console = state.console;
  if (failure.code == ErrorCode::Break) {
    // The line editor has printed "*Break*" where the cursor was.
    stop_music(console);
    await_key_and_end(console);
  }
  try {
    Display& display = console.display;
    display.line_end();
    display.print_text(failure_row(failure, state.current_screen), false);
    display.line_end();
  } catch (const RunFailure&) {
    // Nothing in a report may raise another report.
  }
  stop_music(console);
  await_key_and_end(console);
}

int run_program(Host& host) {
  ProgramState state(host);
  int status = 0;
  try {
    try {
      seed_random(state.console.random, host.time_of_day());
      TitleScreen(state);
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
