// The colours of the picture in the window, the cursor's cell and the rectangles they use.
// Pure, so it is tested without a display.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "port/host.h"

namespace vornak::picture {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A run of pixels [first, last) along one axis.
struct Span {
  int first = 0, last = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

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

}  // namespace vornak::picture
