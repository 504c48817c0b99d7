// How a 4:3 picture is scaled to a window or a page, and a window's size.
#pragma once

#include <cstdint>

namespace vornak {

// How the 4:3 picture is scaled to the window.
enum class Scaling : std::uint8_t {
  Sharp,    // whole factors where they fit, else the largest whole factor then smoothly
  Integer,  // whole factors only, black around
  Nearest,  // nearest sampling to any size
};

struct WindowSize {
  int width = 0, height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

}  // namespace vornak
