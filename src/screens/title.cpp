#include "program/menu_jumps.h"
#include "program/program_end.h"
#include "runtime/numbers/rounding.h"
#include "runtime/screen/drawing.h"
#include "runtime/sound/sound.h"
#include "runtime/timing.h"
#include "screens/frame_screens.h"

namespace vornak {

namespace {

constexpr int kDiscRounds = 100;
constexpr float kDiscRadius = 10;

struct TitleLine {
  int row, column;
  std::string_view music;  // announces the line
  std::string_view text;
};

constexpr TitleLine kTitleLines[] = {
    {10, 10, "o6 p12 A", "Devor Vornak"},
    {12, 10, "o1 p6 G", "By Verenko"},
};

}  // namespace

void TitleScreen(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::TitleScreen);
  Console& console = state.console;
  Display& display = console.display;

  display.set_screen_mode(1);
  // Bursting discs under a cycling background; the short rest paces the rounds, since each
  // call waits for the rest queued by the one before.
  for (float t = 1; t <= kDiscRounds; ++t) {
    play_music(console, "o0 p60");
    const float x = floor_real(random_unit(console.random) * 350);
    const float y = floor_real(random_unit(console.random) * 210);
    draw_circle(console, x, y, kDiscRadius);
    paint_area(console, x, y);
    display.set_color(round_integer(t), round_integer(y));
  }
  display.set_color(0, 15);

  for (const TitleLine& line : kTitleLines) {
    display.locate(line.row, line.column);
    play_music(console, line.music);
    display.print_text(line.text, true);
  }
  play_music(console, "o0 p1 F");
  sleep_seconds(console, 4);

  run_menus(state);
  end_program(console);
}

}  // namespace vornak
