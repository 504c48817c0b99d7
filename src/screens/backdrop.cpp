#include "runtime/numbers/rounding.h"
#include "runtime/screen/drawing.h"
#include "runtime/timing.h"
#include "screens/frame_screens.h"

namespace vornak {

void MenuBackdrop(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::MenuBackdrop);
  Console& console = state.console;

  // A hundred random circles, filled white where their centre is on a black pixel of the
  // screen; about half of the centres fall below it.
  for (int round = 1; round <= 100; ++round) {
    const float y = floor_real(random_unit(console.random) * 400) + 1;
    const float x = floor_real(random_unit(console.random) * 600) + 1;
    const float r = floor_real(random_unit(console.random) * 15) + 1;
    draw_circle(console, x, y, r);
    paint_area(console, x, y, round_integer(r));
    console.present_while_busy();
  }
  sleep_seconds(console, 1);
}

}  // namespace vornak
