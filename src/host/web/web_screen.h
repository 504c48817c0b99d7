// The canvas: the picture at the mode's own size, one canvas pixel per picture pixel, the
// attributes mapped through the colours in force, the blinking cursor drawn over it. The
// page scales the canvas to 4:3.
#pragma once

#include <cstdint>
#include <vector>

#include "host/common/picture/picture.h"
#include "port/host.h"

namespace vornak {

// A colour as the canvas's RGBA bytes in one little-endian word.
inline std::uint32_t canvas_rgba(Rgb6 c) {
  using sdl_picture::widen_level;
  return 0xFF000000u | (std::uint32_t{widen_level(c.b)} << 16) |
         (std::uint32_t{widen_level(c.g)} << 8) | widen_level(c.r);
}

class WebScreen {
 public:
  // Shows the frame, with the cursor when `cursor_visible`. Maps the picture again only
  // when it changed; a blink sends just the cursor's old and new cells to the canvas.
  void show(const Frame& frame, bool cursor_visible);

 private:
  struct Shown {
    int mode = -1, width = 0, height = 0;
    std::uint64_t version = 0;
    sdl_picture::Rect cursor{};
    std::uint32_t cursor_colour = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  // Copies `area` of the picture, with the cursor over it, to the canvas.
  void put(sdl_picture::Rect area);

  std::vector<std::uint32_t> mapped_;  // the picture, without the cursor
  std::vector<std::uint32_t> shown_;   // what the canvas holds
  Shown state_;
};

}  // namespace vornak
