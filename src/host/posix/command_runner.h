// Running one command line through the command interpreter, as both hosts do.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "port/host.h"

namespace vornak {

// The interpreter and its arguments for `line`: the value of the first environment entry
// that begins with exactly "COMSPEC=", given "/C" and the line; without one, /bin/sh -c.
struct CommandInvocation {
  std::string program;
  std::string switch_argument;
  std::string line;
};
CommandInvocation command_invocation(std::string_view line);

// Starts the interpreter with stdin from /dev/null, collects everything it writes to
// stdout and stderr (one pipe, so in order) and waits for it. Its exit status is not
// looked at. CannotStart when the interpreter cannot be executed; NoMemory when the
// system lacks the memory or processes for it.
CommandResult run_command_line(std::string_view line);
// The same, asking `should_stop` every 50 ms while the command runs; once it says yes, the
// interpreter and everything it started are stopped. Only the last 64 KB or so of the
// output are kept, starting at a line.
CommandResult run_command_line_while(std::string_view line,
                                     const std::function<bool()>& should_stop);

}  // namespace vornak
