/*
 * Runs the custom ball's menu and asks for the colours and sizes that make up its style. The
 * answers go into state.ball_style, which DrawBall reads when the ball is chosen and ClassicBall
 * overwrites as a whole. CustomMenu loops without a return of its own: it is left through
 * go_to_main_menu, called here for D or by AskLoop under DrawBall.
 */
#include "screens/custom/custom_menu.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "program/menu_jumps.h"
#include "runtime/input/line_input.h"
#include "runtime/numbers/rounding.h"
#include "runtime/screen/drawing.h"
#include "screens/ball/ball.h"
#include "screens/ball/ball_screens.h"
#include "screens/custom/custom_screens.h"

namespace vornak {

namespace {

constexpr int kFlashPasses = 40;
constexpr int kTitleColour = 5;
constexpr int kOptionColour = 10;

constexpr std::array<std::string_view, 4> kOptionLines = {
    "(A) Change Color of Your Vornak",
    "(B) Change Size of Your Vornak",
    "(C) Use custom Vornak",
    "(D) Main Menu",
};

// The background flickers through black and dark reds; the last one stays.
void flash_background(Console& console) {
  // Each pass takes one number from console.random, which ShowAnswer also draws from, so another
  // pass count shifts the numbers that later draws get.
  for (int pass = 1; pass <= kFlashPasses; ++pass) {
    const float red = floor_real(random_unit(console.random) * 12);
    set_palette(console, 0, round_integer(red));
    console.display.clear_screen();
    console.present_while_busy();
  }
}

// Asks until the number typed passes `accept`; a refused one gets "Bad Data".
float ask_number(Console& console, std::string_view prompt, bool (*accept)(float)) {
  for (;;) {
    const float number = input_number(console, prompt);
    if (accept(number)) return number;
    console.display.print_text("Bad Data", true);
  }
}

bool in_16_bits(float value) {
  const float whole = std::nearbyint(value);
  // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
  // and fails. A NaN fails both comparisons.
  return whole >= -32768.0f && whole <= 32767.0f;
}

}  // namespace

bool drawable_size(float size) {
  // The sign is tested before rounding, so -0.4 is refused although it would round to 0. A NaN
  // gets past the first test but fails the second.
  return !(size < 0) && std::nearbyint(size) <= 32767.0f;
}

bool drawable_colour(float colour) {
  return in_16_bits(colour);
}

void CustomMenu(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::CustomMenu);
  Console& console = state.console;
  Display& display = console.display;
  for (;;) {
    display.set_screen_mode(12);
    flash_background(console);
    display.clear_screen();

    display.set_color(kTitleColour);
    display.tab_to(20);
    display.print_text("Custom Menu", true);
    display.print_text("", true);
    display.set_color(kOptionColour);
    for (std::string_view line : kOptionLines) {
      display.tab_to(15);
      display.print_text(line, true);
    }
    // The title, a blank line and four options fill rows 1 to 6; another option would need the
    // prompt moved down.
    display.locate(7, 10);
    const std::string choice = upper_case(input_text(console, "Enter your selection "));

    if (choice == "A") {
      AskColours(state);
    } else if (choice == "B") {
      AskSizes(state);
    } else if (choice == "C") {
      // Returns when the user declines to ask again, and the loop then shows this menu afresh.
      DrawBall(state, BallOutlines::StyleColours);
    } else if (choice == "D") {
      go_to_main_menu();
    }
    // Anything else shows the menu again, without a word.
  }
}

void AskColours(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::AskColours);
  Console& console = state.console;
  console.display.clear_screen();
  // Each number is stored as soon as it is accepted, before the next question. Negative colours
  // pass too: -1 paints in the drawing colour.
  state.ball_style.outer_color = ask_number(
      console, "what color do you want the outer circle to be 1 to 256", drawable_colour);
  state.ball_style.inner_color = ask_number(
      console, "what color do you want the inner circle to be 1 to 256", drawable_colour);
}

void AskSizes(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::AskSizes);
  Console& console = state.console;
  // Below the menu, from row 8: the screen is not cleared.
  state.ball_style.outer_size =
      ask_number(console, "what size do you want the outer circle to be 60 to 360", drawable_size);
  state.ball_style.inner_size =
      ask_number(console, "what size do you want the inner circle to be 1 to 59", drawable_size);
}

}  // namespace vornak
