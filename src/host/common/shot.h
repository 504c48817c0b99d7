// A picture of the display taken at one moment: the attribute grid and its colours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "port/host.h"

namespace vornak {

struct Shot {
  int mode = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height attributes, row by row
  std::array<Rgb6, 16> colours{};    // attribute -> colour in force

  std::uint8_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  friend bool operator==(const Shot&, const Shot&) = default;
};

Shot take_shot(const Frame& frame);

}  // namespace vornak
