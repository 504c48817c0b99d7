// The screens of the custom ball: its menu, and the colours and sizes asked for.
#pragma once

#include "program/program_state.h"

namespace vornak {

void CustomMenu(ProgramState& state);  // screens/custom/custom_menu
void AskColours(ProgramState& state);  // screens/custom/custom_menu
void AskSizes(ProgramState& state);    // screens/custom/custom_menu

}  // namespace vornak
