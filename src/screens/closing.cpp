#include "runtime/numbers/rounding.h"
#include "runtime/screen/drawing.h"
#include "runtime/sound/sound.h"
#include "runtime/timing.h"
#include "screens/frame_screens.h"

namespace vornak {

namespace {

constexpr std::string_view kClosingTune = "p1 o1 ABCDEFGGFEDCBAB o3 A o0 D D o3 D o4 P64 P64 P64 G";

}  // namespace

void ClosingSequence(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::ClosingSequence);
  Console& console = state.console;
  Display& display = console.display;

  display.set_screen_mode(12);
  // Circles sliding down the diagonal from the top-left corner; the colour counts up and
  // wraps after 255, and everything from 16 up draws white.
  float x = 0;
  float y = 0;
  for (int k = 1; k <= 400; ++k) {
    float c = static_cast<float>(k);
    if (c > 255) c = c - 255;
    y = y + 0.5f;
    x = x + 0.5f;
    draw_circle(console, x, y, 100, round_integer(c));
    paint_area(console, x, y, 100, round_integer(c));
    console.present_while_busy();
  }
  sleep_seconds(console, 3);

  display.set_color(1);
  display.print_text("Thank You for trying this program.", true);
  display.locate(10, 12);
  play_music(console, kClosingTune);
}

}  // namespace vornak
