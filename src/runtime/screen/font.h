// Glyphs for all 256 code page 437 codes, 8 x 8 and 8 x 16. Each row is one byte,
// the leftmost pixel in the top bit.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vornak {

std::span<const std::uint8_t, 8> glyph_8x8(std::uint8_t code);
std::span<const std::uint8_t, 16> glyph_8x16(std::uint8_t code);

// The glyph tables, code by code. Generated at build time by tools/font_gen.
namespace font_tables {
extern const std::array<std::array<std::uint8_t, 8>, 256> kGlyphs8x8;
extern const std::array<std::array<std::uint8_t, 16>, 256> kGlyphs8x16;
}  // namespace font_tables

}  // namespace vornak
