// The screens around the others: the title, the main menu with its backdrop, the closing,
// and the loop that runs the menus.
#pragma once

#include "program/program_state.h"

namespace vornak {

void TitleScreen(ProgramState& state);      // screens/title
void MainMenu(ProgramState& state);         // screens/main_menu
void MenuBackdrop(ProgramState& state);     // screens/backdrop
void ClosingSequence(ProgramState& state);  // screens/closing

// Runs MainMenu, and ResponsesMenu or MainMenu again whenever a screen goes to a menu;
// returns when MainMenu returns.
void run_menus(ProgramState& state);  // screens/menu_loop

}  // namespace vornak
