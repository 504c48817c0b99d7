#include "support/screen_rig.h"

namespace vornak::test {

Ending run_screen(const std::function<void()>& screen) {
  try {
    screen();
  } catch (const GoToMenu& go) {
    return {go.menu == GoToMenu::Menu::Main ? Ending::Kind::MainMenu : Ending::Kind::ResponsesMenu};
  } catch (const ProgramEnd&) {
    // The simulated host asks the program to end when the script is used up.
    return {Ending::Kind::ScriptExhausted};
  }
  return {Ending::Kind::Returned};
}

std::ostream& operator<<(std::ostream& out, const Ending& ending) {
  constexpr const char* kNames[] = {"returned", "went to the main menu",
                                    "went to the responses menu", "ran out of script"};
  return out << kNames[static_cast<int>(ending.kind)];
}

}  // namespace vornak::test
