// The canvas: the picture at the mode's own size, one canvas pixel per picture pixel, the
// attributes mapped through the colours in force. The blinking cursor is not in it: the
// page draws it over the picture, blinking on its own from the moment given here, so a
// page waiting at a prompt has nothing to draw. The page scales the picture to 4:3.
#pragma once

#include <cstdint>
#include <vector>

#include "host/common/picture/picture.h"
#include "port/host.h"

namespace vornak {

// A colour as the canvas's RGBA bytes in one little-endian word.
inline std::uint32_t canvas_rgba(Rgb6 c) {
  using picture::widen_level;
  return 0xFF000000u | (std::uint32_t{widen_level(c.b)} << 16) |
         (std::uint32_t{widen_level(c.g)} << 8) | widen_level(c.r);
}

// The cursor over the picture: its pixels (empty: none), its colour, and the moment its
// blink began (on for one half period, off for the next).
struct WebCursor {
  picture::Rect area{};
  std::uint32_t colour = 0;
  Cycles since = 0;
  friend bool operator==(const WebCursor&, const WebCursor&) = default;
};

class WebScreen {
 public:
  // Shows the frame's picture; maps it again only when it changed.
  void show(const Frame& frame);
  // Shows the cursor over the picture; tells the page only when it changed.
  void show_cursor(const WebCursor& cursor);

 private:
  struct Shown {
    int mode = -1, width = 0, height = 0;
    std::uint64_t version = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  std::vector<std::uint32_t> mapped_;  // what the canvas holds
  Shown state_;
  WebCursor cursor_;
};

}  // namespace vornak
