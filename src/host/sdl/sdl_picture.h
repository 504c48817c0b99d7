// The geometry and colours of the picture in the window. Pure, so it is tested without a
// display.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "host/host.h"

namespace vornak::sdl_picture {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Every mode fills the same 4:3 screen, whatever its pixel count: the largest 4:3
// rectangle that fits the window, centred; the rest of the window is black.
inline Rect picture_rectangle(int window_width, int window_height) {
  if (window_width <= 0 || window_height <= 0) return {};
  int w = window_width, h = window_height;
  if (static_cast<std::int64_t>(w) * 3 > static_cast<std::int64_t>(h) * 4) {
    w = static_cast<int>((static_cast<std::int64_t>(h) * 4 + 1) / 3);
  } else {
    h = static_cast<int>((static_cast<std::int64_t>(w) * 3 + 2) / 4);
  }
  w = std::clamp(w, 1, window_width);
  h = std::clamp(h, 1, window_height);
  return {(window_width - w) / 2, (window_height - h) / 2, w, h};
}

// Nearest-neighbour scaling of `source` pixels onto `shown` pixels: shown pixel k shows the
// source pixel under its centre, floor((2k + 1) * source / (2 * shown)).
inline int source_pixel(int k, int source, int shown) {
  return static_cast<int>((2 * static_cast<std::int64_t>(k) + 1) * source /
                          (2 * static_cast<std::int64_t>(shown)));
}

// The shown pixels [first, last) that show source pixels [from, to): exactly those whose
// source_pixel() lies in the range, so a part redrawn alone matches the whole picture.
struct Span {
  int first = 0, last = 0;
  friend bool operator==(const Span&, const Span&) = default;
};
inline Span shown_span(int from, int to, int source, int shown) {
  // The first shown pixel whose centre lies at or beyond source pixel v.
  const auto ceil_scaled = [&](int v) {
    const std::int64_t num = 2 * static_cast<std::int64_t>(v) * shown - source;
    if (num <= 0) return 0;
    return static_cast<int>((num + 2 * static_cast<std::int64_t>(source) - 1) /
                            (2 * static_cast<std::int64_t>(source)));
  };
  return {ceil_scaled(from), ceil_scaled(to)};
}

// A 6-bit level widened to 8 bits: round(level * 255 / 63).
inline std::uint8_t widen_level(std::uint8_t level) {
  const unsigned l = std::min<unsigned>(level, 63);
  return static_cast<std::uint8_t>((l * 255 + 31) / 63);
}

inline std::uint32_t argb(Rgb6 c) {
  return 0xFF000000u | (std::uint32_t{widen_level(c.r)} << 16) |
         (std::uint32_t{widen_level(c.g)} << 8) | widen_level(c.b);
}

// The pixels the cursor covers, clipped to the picture; empty when there is no cursor.
// The underline is the cell's bottom eighth (1 row of an 8 x 8 cell, 2 of an 8 x 16);
// insert mode covers the lower half.
inline Rect cursor_rectangle(const CursorOverlay& c, int picture_width, int picture_height) {
  int rows = 0;
  switch (c.shape) {
    case CursorShape::None:
      return {};
    case CursorShape::Underline:
      rows = std::max(1, c.height / 8);
      break;
    case CursorShape::LowerHalf:
      rows = std::max(1, c.height / 2);
      break;
  }
  const int x0 = std::max(c.x, 0), x1 = std::min(c.x + c.width, picture_width);
  const int y0 = std::max(c.y + c.height - rows, 0);
  const int y1 = std::min(c.y + c.height, picture_height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Maps attributes through the colour table into ARGB pixels.
inline void map_pixels(std::span<const std::uint8_t> attributes,
                       const std::array<Rgb6, 16>& colours, std::span<std::uint32_t> out) {
  std::array<std::uint32_t, 16> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = argb(colours[i]);
  const std::size_t n = std::min(attributes.size(), out.size());
  for (std::size_t i = 0; i < n; ++i) out[i] = table[attributes[i] & 15];
}

}  // namespace vornak::sdl_picture
