// Reads the paletted PNG files the replay writes (and the fixtures) back into shots.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/common/shot.h"

namespace vornak::test {

struct PngPicture {
  int width = 0, height = 0;
  int colour_type = 0, bit_depth = 0;
  std::vector<std::array<std::uint8_t, 3>> palette;  // 8-bit levels as stored
  std::vector<std::uint8_t> indices;                 // width * height, row by row
};

// Reads a paletted PNG; nullopt (with `error` set) when it is missing or not paletted.
std::optional<PngPicture> read_png(const std::filesystem::path& path, std::string* error = nullptr);

// The shot a paletted PNG holds: the mode from its size, colours narrowed back to 6 bits.
// Nullopt when the file is unreadable or its palette is not of widened 6-bit levels.
std::optional<Shot> read_shot_png(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace vornak::test
