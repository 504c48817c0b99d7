/*
 * Shows the main menu once over its backdrop and runs the one screen chosen. There is no loop
 * here: when ClassicBall returns, MainMenu returns as well and run_menus ends with it. The menu
 * comes back only when a screen jumps to it and run_menus catches the jump.
 */
#include <string>

#include "program/program_end.h"
#include "runtime/input/line_input.h"
#include "runtime/run_command.h"
#include "screens/ball/ball_screens.h"
#include "screens/custom/custom_screens.h"
#include "screens/frame_screens.h"
#include "screens/responses/responses_screens.h"

namespace vornak {

namespace {

struct MenuLine {
  int row, column;
  std::string_view text;
};

constexpr MenuLine kMenuLines[] = {
    {6, 30, "MENU"},
    {7, 25, "(A) Change Responses of your Vornak"},
    {8, 25, "(B) Classic Vornak"},
    {9, 25, "(C) Custom Vornak"},
    {10, 25, "(X) Exit Vornak"},
};

}  // namespace

void MainMenu(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::MainMenu);
  Console& console = state.console;
  Display& display = console.display;

  // MenuBackdrop sets no mode itself, so its circles are drawn in the one chosen here.
  display.set_screen_mode(2);
  display.clear_screen();
  MenuBackdrop(state);
  for (const MenuLine& line : kMenuLines) {
    display.locate(line.row, line.column);
    display.print_text(line.text, true);
  }
  display.locate(11, 25);
  const std::string choice = upper_case(input_text(console, "Enter Selection"));

  if (choice == "A") {
    ResponsesMenu(state);
  } else if (choice == "B") {
    // Fills all twelve slots first, because ShowAnswer picks from state.answers during
    // ClassicBall; answers set earlier are replaced.
    LoadClassicAnswers(state);
    ClassicBall(state);
  } else if (choice == "C") {
    CustomMenu(state);
  } else if (choice == "X") {
    ClosingSequence(state);
    run_command(console, "echo off");
    run_command(console, "cls");
    end_program(console);
  }
  // Any other reply, the empty one included, returns: the program then ends.
}

}  // namespace vornak
