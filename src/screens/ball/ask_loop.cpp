#include <string>

#include "program/menu_jumps.h"
#include "runtime/input/line_input.h"
#include "runtime/numbers/rounding.h"
#include "screens/ball/ball_screens.h"

namespace vornak {

bool AskLoop(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::AskLoop);
  Console& console = state.console;
  Display& display = console.display;

  display.set_color(1);
  display.locate(25, 1);
  // The question is only there to be asked: the answer does not depend on it.
  input_text(console, "what do you want to ask the Vornak");
  ShowAnswer(state);
  display.set_color(15);
  const std::string reply = upper_case(input_text(console, "do you want to ask again (Y or N)"));
  if (reply == "Y") return true;
  if (reply == "N") return false;
  display.print_text("BAD DATA", true);
  go_to_main_menu();
}

void ShowAnswer(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::ShowAnswer);
  Console& console = state.console;
  // Colour first, then the slot: two steps of the generator per answer.
  const float colour = floor_real(random_unit(console.random) * 14) + 1;
  console.display.set_color(round_integer(colour));
  const float slot = floor_real(random_unit(console.random) * 12) + 1;
  console.display.print_text(state.answers.slot(round_integer(slot)), true);
}

}  // namespace vornak
