/*
 * Works out sizes and places in whole pixels: the picture and its band within a window, and the
 * window within a screen. lay_out_picture() tries heights or row factors from the largest down
 * until fits() accepts one with its band, and centred() then places it. The scale searches go down
 * in the same way, measuring with window_for_scale(). Nothing is stored, so each result depends on
 * the arguments alone.
 */
#include "host/common/picture/picture_layout.h"

#include <algorithm>
#include <cstdint>

namespace vornak {

namespace {

using picture::Rect;

// A 4:3 width for a height, rounded to the nearest pixel.
int four_by_three_width(int height) {
  // 4/3 of the height plus a half, over a denominator of 6: 480 gives 3843 / 6 = 640.
  return static_cast<int>((std::int64_t{height} * 8 + 3) / 6);
}

bool fits(int width, int height, WindowSize window) {
  const int b = band_thickness(height);
  return width + 2 * b <= window.width && height + 2 * b <= window.height;
}

PictureLayout centred(int width, int height, WindowSize window) {
  const Rect picture{(window.width - width) / 2, (window.height - height) / 2, width, height};
  const int b = band_thickness(height);
  const int x0 = std::max(0, picture.x - b), y0 = std::max(0, picture.y - b);
  const int x1 = std::min(window.width, picture.x + width + b);
  const int y1 = std::min(window.height, picture.y + height + b);
  return {picture, {x0, y0, x1 - x0, y1 - y0}};
}

PictureLayout four_by_three(WindowSize window) {
  // The + 1 allows for widths that round down. A 1024 x 768 window starts at 768 and stops at 732,
  // where the band is 18: 732 + 36 = 768.
  int height =
      std::min<int>(window.height, static_cast<int>(std::int64_t{window.width} * 3 / 4) + 1);
  while (height > 1 && !fits(four_by_three_width(height), height, window)) --height;
  height = std::max(height, 1);
  return centred(std::min(four_by_three_width(height), window.width), height, window);
}

// Whole factors on both axes: `rows` times the lines, and the columns' factor that comes
// closest to 4:3 with it.
PictureLayout whole_factors(WindowSize window, int source_width, int source_height) {
  for (int rows = window.height / source_height; rows >= 1; --rows) {
    // Adding 3 * source_width before dividing by 6 * source_width rounds to the nearest. For 320 x
    // 200 in 1024 x 768, rows is 3 and num 5760, so columns is 5760 / 1920 = 3 and the picture 960
    // x 600.
    const std::int64_t num =
        std::int64_t{rows} * 8 * source_height + 3 * std::int64_t{source_width};
    const int columns = std::max<int>(1, static_cast<int>(num / (6 * std::int64_t{source_width})));
    const int width = columns * source_width, height = rows * source_height;
    if (fits(width, height, window)) return centred(width, height, window);
  }
  return four_by_three(window);
}

}  // namespace

PictureLayout lay_out_picture(WindowSize window, int source_width, int source_height,
                              Scaling scaling) {
  if (window.width <= 0 || window.height <= 0) return {};
  if (scaling == Scaling::Integer && source_width > 0 && source_height > 0) {
    return whole_factors(window, source_width, source_height);
  }
  return four_by_three(window);
}

WindowSize window_for_scale(int scale) {
  const int s = std::clamp(scale, 1, 64);
  const int b = band_thickness(480 * s);
  return {640 * s + 2 * b, 480 * s + 2 * b};
}

WindowSize default_window_size(WindowSize usable) {
  const WindowSize room{usable.width, usable.height - usable.height / 30};
  // A usable 1920 x 1080 leaves 1044 rows of room: scale 3 needs 1992 columns, scale 2 needs 1328
  // x 1008 and is taken. Scale 1 is returned untested.
  for (int scale = std::clamp(usable.width / 640, 1, 64); scale > 1; --scale) {
    const WindowSize w = window_for_scale(scale);
    if (w.width <= room.width && w.height <= room.height) return w;
  }
  return window_for_scale(1);
}

WindowSize fit_window(WindowSize asked, WindowSize largest) {
  if (largest.width <= 0 || largest.height <= 0) return asked;
  // Each side is cut by itself, so the proportions asked for may change.
  return {std::min(asked.width, largest.width), std::min(asked.height, largest.height)};
}

int fit_scale(int scale, WindowSize largest) {
  if (largest.width <= 0 || largest.height <= 0) return scale;
  for (int s = scale; s > 1; --s) {
    const WindowSize w = window_for_scale(s);
    if (w.width <= largest.width && w.height <= largest.height) return s;
  }
  return 1;
}

WindowSize minimum_window_size(WindowSize usable) {
  const WindowSize one = window_for_scale(1);
  if (usable.width <= 0 || usable.height <= 0) return one;
  return {std::min(one.width, usable.width), std::min(one.height, usable.height)};
}

}  // namespace vornak
