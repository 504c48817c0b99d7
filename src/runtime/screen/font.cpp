/*
 * The returned spans view the static tables, whose 256 entries cover every 8-bit code.
 */
#include "runtime/screen/font.h"

namespace vornak {

std::span<const std::uint8_t, 8> glyph_8x8(std::uint8_t code) {
  return font_tables::kGlyphs8x8[code];
}

std::span<const std::uint8_t, 16> glyph_8x16(std::uint8_t code) {
  return font_tables::kGlyphs8x16[code];
}

}  // namespace vornak
