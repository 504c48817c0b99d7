#include "program/program_end.h"

#include <array>

#include "runtime/numbers/random.h"
#include "runtime/sound/sound.h"
#include "runtime/timing.h"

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

}  // namespace vornak
