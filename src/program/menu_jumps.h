// How screens hand over. A call is a call; starting over is a loop inside the screen;
// continuing into another screen is `return Other(state);`. Going to a menu throws
// GoToMenu, which exactly one place catches: the menu loop under TitleScreen
// (screens/menu_loop).
#pragma once

#include "program/program_state.h"

namespace vornak {

struct GoToMenu {
  enum class Menu : unsigned char { Main, Responses } menu;
};

[[noreturn]] inline void go_to_main_menu() {
  throw GoToMenu{GoToMenu::Menu::Main};
}
[[noreturn]] inline void go_to_responses_menu() {
  throw GoToMenu{GoToMenu::Menu::Responses};
}

}  // namespace vornak
