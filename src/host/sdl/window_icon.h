// The window's icon: the project's icon (data/vornak.svg), rendered when the program is
// built.
#pragma once

#include <cstdint>
#include <span>

namespace vornak {

struct WindowIcon {
  int width = 0, height = 0;
  std::span<const std::uint8_t> rgba;  // width * height pixels, 8-bit RGBA, row by row
};

WindowIcon window_icon();

}  // namespace vornak
