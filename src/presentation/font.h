// Glyphs for all 256 code page 437 codes, 8 x 8 and 8 x 16. Each row is one byte,
// the leftmost pixel in the top bit.
#pragma once

#include <cstdint>
#include <span>

namespace vornak {

std::span<const std::uint8_t, 8> glyph_8x8(std::uint8_t code);
std::span<const std::uint8_t, 16> glyph_8x16(std::uint8_t code);

}  // namespace vornak
