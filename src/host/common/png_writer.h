// Shots as paletted PNG files: pixel index = attribute, PLTE = the colours in force.
#pragma once

#include <cstdint>
#include <filesystem>

#include "host/common/shot.h"

namespace vornak {

// A 6-bit colour level widened to 8 bits: round(level * 255 / 63).
constexpr std::uint8_t widen_level(std::uint8_t level) {
  return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

// Writes all sixteen palette entries; throws std::runtime_error when the file cannot be
// written.
void write_png(const std::filesystem::path& path, const Shot& shot);

}  // namespace vornak
