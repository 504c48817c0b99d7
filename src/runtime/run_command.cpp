#include "runtime/run_command.h"

#include "runtime/run_failure.h"
#include "runtime/sound/sound.h"

namespace vornak {

namespace {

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

}  // namespace vornak
