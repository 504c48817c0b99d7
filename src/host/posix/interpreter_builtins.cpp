#include "host/posix/interpreter_builtins.h"

#include <cstdlib>

#include "host/posix/command_runner.h"

namespace vornak {

std::optional<CommandResult> builtin_command_result(std::string_view line) {
  // The first environment entry that begins with "COMSPEC=" names the interpreter; with
  // one, every line goes to it as before.
  if (std::getenv("COMSPEC") != nullptr) return std::nullopt;
  if (line == "echo off") return CommandResult{};
  if (line == "cls") {
    CommandResult cleared;
    cleared.cleared_screen = true;
    return cleared;
  }
  return std::nullopt;
}

CommandResult run_host_command(std::string_view line, const std::function<bool()>& should_stop) {
  if (std::optional<CommandResult> done = builtin_command_result(line)) return *done;
  return run_command_line_while(line, should_stop);
}

}  // namespace vornak
