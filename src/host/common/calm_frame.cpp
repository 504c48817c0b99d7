#include "host/common/calm_frame.h"

namespace vornak {

namespace {

// 16 of 63: white's relative luminance falls to about 5 %, so two background colours
// never differ by the tenth of full luminance that makes a change a flash.
constexpr int kDarkestLevel = 16;

std::uint8_t darkened(std::uint8_t level) {
  return static_cast<std::uint8_t>((level * kDarkestLevel + 31) / 63);
}

}  // namespace

Rgb6 dark_shade(Rgb6 colour) {
  return {darkened(colour.r), darkened(colour.g), darkened(colour.b)};
}

Frame calm_frame(const Frame& frame) {
  Frame calm = frame;
  calm.colours[0] = dark_shade(frame.colours[0]);
  calm.border = dark_shade(frame.border);
  return calm;
}

}  // namespace vornak
