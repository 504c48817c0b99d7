// The exit's two command lines carried out as the command interpreter itself would, when no
// interpreter is named: without COMSPEC, "echo off" prints nothing and "cls" clears the
// screen, and neither starts a process. A POSIX shell would print "off" for the one and not
// know the other.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "port/host.h"

namespace vornak {

// The result of `line` done without a process; nothing when COMSPEC is set or the line is
// not one of the two.
std::optional<CommandResult> builtin_command_result(std::string_view line);

// How the hosts run a command line: builtin_command_result when there is one, otherwise
// run_command_line_while with `should_stop`.
CommandResult run_host_command(std::string_view line,
                               const std::function<bool()>& should_stop = {});

}  // namespace vornak
