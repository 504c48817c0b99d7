// Circles, flood fills and palette entries on the display's attribute grid.
#pragma once

#include <cstdint>

#include "runtime/console.h"
#include "runtime/run_failure.h"

namespace vornak {

// The outline of a circle (an ellipse in modes 1 and 2) centred on (x, y).
// colour -1 is the drawing colour. Raises IllegalFunctionCall / Overflow.
void draw_circle(Display& display, float x, float y, float radius, int colour = -1);

// Flood fill from (x, y) with `paint` up to pixels of `border` (-1: the paint colour).
// Raises OutOfMemory when the queue of runs overflows.
void paint_area(Display& display, FillQueue& queue, float x, float y, int paint = -1,
                int border = -1);

// Mode 12 palette entry: value = 65536 * blue + 256 * green + red; -1 leaves it.
// In the other modes the arguments are checked and nothing changes.
void set_palette(Display& display, int attribute, std::int32_t value);

// The attribute a colour number draws in, in the display's current mode.
std::uint8_t map_colour(const Display& display, int colour);

// A coordinate or radius as a whole number, rounded as round_integer does; a value outside
// 16 bits raises Overflow attributed to `site`.
int round_argument(float value, Site site);

inline void draw_circle(Console& c, float x, float y, float radius, int colour = -1) {
  draw_circle(c.display, x, y, radius, colour);
}
inline void paint_area(Console& c, float x, float y, int paint = -1, int border = -1) {
  paint_area(c.display, c.fill_queue, x, y, paint, border);
}
inline void set_palette(Console& c, int attribute, std::int32_t value) {
  set_palette(c.display, attribute, value);
}

}  // namespace vornak
