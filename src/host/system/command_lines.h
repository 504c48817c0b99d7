// How the hosts run the program's command lines on this system. One declaration for every
// system; the build chooses the implementation (host/posix/interpreter_builtins.cpp or
// host/windows/command_runner.cpp).
#pragma once

#include <functional>
#include <string_view>

#include "port/host.h"

namespace vornak {

// Runs `line` through the system's command interpreter and waits for it, asking
// `should_stop` now and then; once it says yes, the interpreter and everything it started
// are stopped. On a POSIX system without COMSPEC, "echo off" and "cls" are done without a
// process, as the interpreter itself did them; on Windows every line goes to cmd.exe, and
// "cls" clears the screen whatever cmd.exe prints for it.
CommandResult run_host_command(std::string_view line,
                               const std::function<bool()>& should_stop = {});

}  // namespace vornak
