#include "program/menu_jumps.h"
#include "screens/frame_screens.h"
#include "screens/responses/responses_screens.h"

namespace vornak {

void run_menus(ProgramState& state) {
  GoToMenu::Menu menu = GoToMenu::Menu::Main;
  for (;;) {
    try {
      if (menu == GoToMenu::Menu::Main) {
        MainMenu(state);
      } else {
        // Leaves only by going to a menu; should it ever return, that ends the run as
        // MainMenu's return does.
        ResponsesMenu(state);
      }
      return;
    } catch (const GoToMenu& go) {
      // Every pending screen above the start-up's wait on MainMenu is abandoned here.
      state.current_screen = ScreenId::TitleScreen;
      menu = go.menu;
    }
  }
}

}  // namespace vornak
