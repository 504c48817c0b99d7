// Checking a shot's text cells pixel by pixel: a text in a colour, and blank rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "host/common/shot.h"

namespace vornak::test {

// Whether the cells from (row, column) on show `text` in attribute `fg`: glyph pixels in
// the foreground, every other pixel of the cell 0.
::testing::AssertionResult shows_text(const Shot& shot, int row, int column, std::string_view text,
                                      std::uint8_t fg);

// Whether a text row holds nothing but attribute 0 from `column` to its end.
::testing::AssertionResult blank_from(const Shot& shot, int row, int column);

}  // namespace vornak::test
