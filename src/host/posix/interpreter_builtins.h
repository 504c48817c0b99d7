// The exit's two command lines carried out as the command interpreter itself would, when no
// interpreter is named: without COMSPEC, "echo off" prints nothing and "cls" clears the
// screen, and neither starts a process. A POSIX shell would print "off" for the one and not
// know the other.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "host/system/command_lines.h"
#include "port/host.h"

namespace vornak {

// The result of `line` done without a process; nothing when COMSPEC is set or the line is
// not one of the two.
std::optional<CommandResult> builtin_command_result(std::string_view line);

// run_host_command here: builtin_command_result when there is one, otherwise
// run_command_line_while with `should_stop`.

}  // namespace vornak
