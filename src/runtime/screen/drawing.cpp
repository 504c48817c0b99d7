#include "runtime/screen/drawing.h"

#include "runtime/numbers/rounding.h"

namespace vornak {

namespace {

// The colour a drawing operation uses when given -1. Modes 1 and 2 draw in their top
// attribute whatever set_color did; mode 12 draws in the foreground.
std::uint8_t drawing_colour(const Display& display) {
  switch (display.mode()) {
    case 1:
      return 3;
    case 2:
      return 1;
    default:
      return display.foreground();
  }
}

}  // namespace

std::uint8_t map_colour(const Display& display, int colour) {
  if (colour == -1) return drawing_colour(display);
  const int low = colour & 0xFF;
  switch (display.mode()) {
    case 1:
      return static_cast<std::uint8_t>(low > 3 ? 3 : low);
    case 2:
      return static_cast<std::uint8_t>(low == 0 ? 0 : 1);
    default:
      return static_cast<std::uint8_t>(low > 15 ? 15 : low);
  }
}

int round_argument(float value, Site site) {
  try {
    return round_integer(value);
  } catch (RunFailure& failure) {
    failure.site = site;
    throw;
  }
}

void set_palette(Display& display, int attribute, std::int32_t value) {
  if (value == -1) return;
  const auto bits = static_cast<std::uint32_t>(value);
  const int red = static_cast<int>(bits & 0xFF);
  const int green = static_cast<int>((bits >> 8) & 0xFF);
  const int blue = static_cast<int>((bits >> 16) & 0xFF);
  const int index = attribute & 0xFF;
  if (index > 15 || red > 63 || green > 63 || blue > 63 || (bits >> 24) != 0) {
    throw RunFailure{ErrorCode::IllegalFunctionCall, Site::SetPalette};
  }
  // Modes 1 and 2 have fixed mappings (set_color picks the mode-1 colours): nothing to change.
  if (display.mode() != 12) return;
  display.set_palette_entry(index,
                            Rgb6{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                 static_cast<std::uint8_t>(blue)});
}

}  // namespace vornak
