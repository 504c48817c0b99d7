// What changed between the picture on show and the next one, so that only that part of the
// window is drawn again: a key's effect costs its cell, whatever the window's size. Pure, so
// it is tested without a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/common/picture/picture.h"

namespace vornak {

// The areas where `after` differs from `before` (both width x height pixels): one per run of
// changed rows, as wide as the changes in those rows. More than `most` runs come back as one
// area around them all.
std::vector<picture::Rect> changed_areas(std::span<const std::uint32_t> before,
                                         std::span<const std::uint32_t> after, int width,
                                         int height, std::size_t most = 16);

}  // namespace vornak
