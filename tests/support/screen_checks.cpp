/*
 * Compares the cells of a shot with the pixels they should hold and stops at the first difference,
 * which the returned failure describes. Both checks take the cell height from cell_height and turn
 * rows and columns counted from 1 into pixels counted from 0.
 */
#include "support/screen_checks.h"

#include "runtime/screen/font.h"
#include "support/screen_text.h"

namespace vornak::test {

::testing::AssertionResult shows_text(const Shot& shot, int row, int column, std::string_view text,
                                      std::uint8_t fg) {
  const int h = cell_height(shot);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    // With cells 16 high, row 2 and column 3 start at pixel (16, 16).
    const int x0 = 8 * (column - 1 + static_cast<int>(i));
    const int y0 = h * (row - 1);
    for (int dy = 0; dy < h; ++dy) {
      const std::uint8_t bits = h == 16 ? glyph_8x16(code)[static_cast<std::size_t>(dy)]
                                        : glyph_8x8(code)[static_cast<std::size_t>(dy)];
      for (int dx = 0; dx < 8; ++dx) {
        // Bit 7 is the leftmost pixel: bits 0x81 ink only dx 0 and dx 7.
        const bool ink = (bits >> (7 - dx)) & 1;
        const std::uint8_t want = ink ? fg : 0;
        const std::uint8_t got = shot.at(x0 + dx, y0 + dy);
        if (got != want) {
          return ::testing::AssertionFailure()
                 << "row " << row << " column " << column + static_cast<int>(i) << " ('" << text[i]
                 << "') pixel (" << x0 + dx << ", " << y0 + dy << ") is " << int{got}
                 << ", expected " << int{want};
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult blank_from(const Shot& shot, int row, int column) {
  const int h = cell_height(shot);
  // Covers the full cell height, and runs to the picture's right edge instead of a count of cells.
  for (int y = h * (row - 1); y < h * row; ++y) {
    for (int x = 8 * (column - 1); x < shot.width; ++x) {
      if (shot.at(x, y) != 0) {
        return ::testing::AssertionFailure()
               << "row " << row << " pixel (" << x << ", " << y << ") is " << int{shot.at(x, y)};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vornak::test
