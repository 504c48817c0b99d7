#include <cstdint>
#include <span>

#include "runtime/screen/drawing.h"

namespace vornak {

namespace {

// Vertical offsets of modes 1 and 2 are scaled by k/256 (rounded, halves up) so that the
// ellipse looks round on a 4:3 screen; mode 12 has square pixels.
struct VerticalScale {
  int k = 256;
  int operator()(int v) const { return k == 256 ? v : (v * k + 128) >> 8; }
};

VerticalScale vertical_scale(int mode) {
  switch (mode) {
    case 1:
      return {213};
    case 2:
      return {107};
    default:
      return {256};
  }
}

}  // namespace

void draw_circle(Display& display, float x, float y, float radius, int colour) {
  if (colour < -1) throw RunFailure{ErrorCode::IllegalFunctionCall, Site::DrawCircle};
  if (radius < 0) throw RunFailure{ErrorCode::IllegalFunctionCall, Site::DrawCircle};
  const int r = round_argument(radius, Site::DrawCircle);
  const int cx = round_argument(x, Site::DrawCircle);
  const int cy = round_argument(y, Site::DrawCircle);
  // The host's text display has no graphics.
  if (display.mode() == 0) throw RunFailure{ErrorCode::IllegalFunctionCall, Site::DrawCircle};
  const std::uint8_t attribute = map_colour(display, colour);
  const VerticalScale scale = vertical_scale(display.mode());

  const int width = display.width();
  const int height = display.height();
  const int vertical_radius = scale(r);
  if (cx + r < 0 || cx - r >= width || cy + vertical_radius < 0 || cy - vertical_radius >= height) {
    return;  // wholly off the screen: leave the picture untouched
  }

  const std::span<std::uint8_t> pixels = display.mutable_pixels();
  const auto plot = [&](int px, int py) {
    if (px >= 0 && px < width && py >= 0 && py < height) {
      pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(px)] = attribute;
    }
  };

  // Midpoint outline: one octant stepped in b, mirrored eight ways.
  int a = r;
  int b = 0;
  int e = 1 - r;
  for (;;) {
    const int sa = scale(a);
    const int sb = scale(b);
    plot(cx + a, cy + sb);
    plot(cx - a, cy + sb);
    plot(cx + a, cy - sb);
    plot(cx - a, cy - sb);
    plot(cx + b, cy + sa);
    plot(cx - b, cy + sa);
    plot(cx + b, cy - sa);
    plot(cx - b, cy - sa);
    if (b >= a) break;
    if (e >= 0) {
      e += 2 * (b - a) + 5;
      --a;
    } else {
      e += 2 * b + 3;
    }
    ++b;
  }
}

}  // namespace vornak
