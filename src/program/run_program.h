// The whole program on a host.
#pragma once

#include "port/host.h"
#include "program/program_state.h"

namespace vornak {

// Seeds, runs the first screen (the title, which runs the menus), and turns every way of
// ending into an exit status. The start-up display is back when it returns.
int run_program(Host& host, void (*first_screen)(ProgramState&));

}  // namespace vornak
