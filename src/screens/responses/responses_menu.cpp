#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "program/menu_jumps.h"
#include "runtime/input/line_input.h"
#include "runtime/numbers/rounding.h"
#include "screens/responses/responses_screens.h"

namespace vornak {

namespace {

constexpr std::array<std::string_view, 5> kMenuLines = {
    "(A) Use currently saved responses",
    "(B) Change responses",
    "(C) Change a response",
    "(D) Main menu",
    "(E) Save responses",
};

constexpr std::string_view kBadData = "Bad Data";

// A slot number names slot 1 to 12 once rounded; anything else, however large, does not.
bool names_a_slot(float number) {
  const float whole = std::nearbyint(number);
  return whole >= 1 && whole <= Answers::kSlots;
}

// Asks for the slot to change until the number is 0 or names a slot.
float ask_slot_number(Console& console) {
  for (;;) {
    const float number = input_number(console, "Which number would you like to change?");
    if (number == 0 || names_a_slot(number)) return number;
    console.display.print_text(kBadData, true);
  }
}

}  // namespace

void ResponsesMenu(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::ResponsesMenu);
  Console& console = state.console;
  Display& display = console.display;
  for (;;) {
    display.clear_screen();
    for (std::string_view line : kMenuLines) display.print_text(line, true);
    const std::string reply = upper_case(input_text(console, "Enter a letter"));
    // Every comparison is made, also after a screen called by an earlier one returns;
    // so each choice but D ends in "Bad Data", cleared again at once.
    if (reply == "A") UseSavedResponses(state);
    if (reply == "B") ChangeAllResponses(state);
    if (reply == "C") ChangeOneResponse(state);
    if (reply == "D") go_to_main_menu();
    if (reply == "E") SaveResponses(state);
    display.print_text(kBadData, true);
  }
}

void ChangeAllResponses(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::ChangeAllResponses);
  Console& console = state.console;
  Display& display = console.display;
  for (int k = 1; k <= Answers::kSlots; ++k) {
    display.print_text("what do you want response #", false);
    print_number(console, static_cast<float>(k), false);
    display.print_text(" to be", true);
    state.answers.set_slot(k, input_text(console, ""));
  }
  return ChangeOneResponse(state);
}

void ChangeOneResponse(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::ChangeOneResponse);
  Console& console = state.console;
  Display& display = console.display;

  display.clear_screen();
  for (int k = 1; k <= Answers::kSlots; ++k) {
    print_number(console, static_cast<float>(k), true);
    display.print_text(state.answers.slot(k), true);
  }
  const float number = ask_slot_number(console);
  display.print_text("what do you want #", false);
  print_number(console, number, false);
  display.print_text(" to say", true);
  const std::string text = input_text(console, "");
  // The text is asked for even when the number is 0, and then dropped.
  if (number == 0) go_to_responses_menu();
  state.answers.set_slot(round_integer(number), text);
  display.print_text("", true);

  for (;;) {
    const std::string reply =
        upper_case(input_text(console, "Do you want to try another (Y or N)"));
    if (reply == "Y") go_to_responses_menu();
    if (reply == "N") return;
    display.print_text(kBadData, true);
  }
}

}  // namespace vornak
