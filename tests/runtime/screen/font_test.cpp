/*
 * Checks the 8 x 8 and 8 x 16 glyphs by looking at their pixels. A glyph is a list of rows from
 * the top, one byte each, with the highest bit as the leftmost column. The parameterised suites
 * run once with height 8 and once with 16 and fetch glyphs through rows_of, so one test body
 * covers both sizes. Geometry is tested by rule, from ink counts, symmetry and the strokes at the
 * cell edges, and only the letter A is compared byte by byte.
 */
#include "runtime/screen/font.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "cp437/cp437.h"

namespace vornak {
namespace {

// Copies the glyph into a vector so that both sizes have one type. A height other than 8 selects
// the 8 x 16 font.
std::vector<std::uint8_t> rows_of(std::uint8_t code, int height) {
  if (height == 8) {
    auto g = glyph_8x8(code);
    return {g.begin(), g.end()};
  }
  auto g = glyph_8x16(code);
  return {g.begin(), g.end()};
}

int ink_count(const std::vector<std::uint8_t>& rows) {
  int n = 0;
  for (std::uint8_t row : rows) n += std::popcount(row);
  return n;
}

// Column 0 tests bit 0x80 and column 7 tests 0x01. Nothing checks the range, so x must be 0..7 and
// y below the number of rows.
bool ink(const std::vector<std::uint8_t>& rows, int x, int y) {
  return (rows[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
}

class FontSize : public testing::TestWithParam<int> {};

TEST_P(FontSize, EveryCodeButTheBlankOnesHasInk) {
  const int height = GetParam();
  for (int code = 0; code < 256; ++code) {
    // Code 0, the space and the no-break space (255) must be empty; a stray pixel in them fails
    // just as a missing glyph elsewhere does.
    const bool blank = code == 0 || code == 32 || code == 255;
    const int n = ink_count(rows_of(static_cast<std::uint8_t>(code), height));
    if (blank)
      EXPECT_EQ(n, 0) << "code " << code;
    else
      EXPECT_GT(n, 0) << "code " << code;
  }
}

TEST_P(FontSize, BlockElementsFillTheirPartOfTheCell) {
  const int height = GetParam();
  const int half = height / 2;
  for (int y = 0; y < height; ++y) {
    EXPECT_EQ(rows_of(0xDB, height)[y], 0xFF);                    // █
    EXPECT_EQ(rows_of(0xDF, height)[y], y < half ? 0xFF : 0x00);  // ▀
    EXPECT_EQ(rows_of(0xDC, height)[y], y < half ? 0x00 : 0xFF);  // ▄
    EXPECT_EQ(rows_of(0xDD, height)[y], 0xF0);                    // ▌
    EXPECT_EQ(rows_of(0xDE, height)[y], 0x0F);                    // ▐
  }
}

TEST_P(FontSize, ShadesCoverAQuarterHalfAndThreeQuarters) {
  const int height = GetParam();
  // A cell has 64 or 128 pixels, so the quarter shade needs exactly 16 or 32 of them. Multiplying
  // the ink count instead of dividing the cell keeps a remainder from being rounded away.
  const int cell = 8 * height;
  EXPECT_EQ(ink_count(rows_of(0xB0, height)) * 4, cell);
  EXPECT_EQ(ink_count(rows_of(0xB1, height)) * 2, cell);
  EXPECT_EQ(ink_count(rows_of(0xB2, height)) * 4, cell * 3);
  // ░ and ▓ are each other's negative, so they tile without seams.
  for (int y = 0; y < height; ++y)
    EXPECT_EQ(rows_of(0xB0, height)[y] ^ rows_of(0xB2, height)[y], 0xFF);
}

TEST_P(FontSize, BlackSquareIsCentred) {
  const int height = GetParam();
  const auto rows = rows_of(0xFE, height);
  // These start values lie outside the glyph, so the first inked row replaces both.
  int top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    if (rows[y] == 0) continue;
    EXPECT_EQ(rows[y], rows[static_cast<std::size_t>(height - 1 - y)]);  // symmetric
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // Ink in rows 2..5 of 8 gives 2 + 5 = 7, which is height - 1. An empty glyph would give height +
  // -1, the same sum, so it is the next check, for ink in the middle columns 3 and 4, that catches
  // it.
  EXPECT_EQ(top + bottom, height - 1);
  EXPECT_NE(rows[static_cast<std::size_t>(height / 2)] & 0x18, 0);
}

TEST_P(FontSize, PointersLeftAndRightAreMirrorImages) {
  const int height = GetParam();
  const auto right = rows_of(0x10, height);  // ►
  const auto left = rows_of(0x11, height);   // ◄
  // Both shapes use columns 0..6, the tip in the middle row.
  for (int y = 0; y < height; ++y) {
    // Mirroring is within seven columns: 0 pairs with 6, and 3 with itself. Column 7 has no
    // partner and must be empty in both.
    for (int x = 0; x < 7; ++x) EXPECT_EQ(ink(right, x, y), ink(left, 6 - x, y)) << x << "," << y;
    EXPECT_FALSE(ink(right, 7, y));
    EXPECT_FALSE(ink(left, 7, y));
  }
  // Two empty glyphs would also be mirror images, so some ink is required.
  EXPECT_GT(ink_count(right), 8);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, FontSize, testing::Values(8, 16),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 8 ? "8x8" : "8x16";
                         });

TEST(FontShapes, LetterA) {
  // 0xC6 lights columns 0, 1, 5 and 6, the two legs; 0xFE is the crossbar. The tall A is drawn
  // separately, with blank rows above and below it, and is not the small one doubled.
  const std::array<std::uint8_t, 8> a8 = {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00};
  const std::array<std::uint8_t, 16> a16 = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                            0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
  auto g8 = glyph_8x8('A');
  auto g16 = glyph_8x16('A');
  EXPECT_TRUE(std::equal(a8.begin(), a8.end(), g8.begin()));
  EXPECT_TRUE(std::equal(a16.begin(), a16.end(), g16.begin()));
}

TEST(FontShapes, TallGlyphTakenFromTheSmallFontHasItsRowsDoubled) {
  // The 8 x 16 font has no ♥; its 8 x 16 form is the 8 x 8 one, each row twice.
  auto small = glyph_8x8(0x03);
  auto large = glyph_8x16(0x03);
  for (std::size_t y = 0; y < 16; ++y) EXPECT_EQ(large[y], small[y / 2]) << y;
}

// ---------------------------------------------------------------------------------------
// Box drawing: each line reaches the cell edge where it should, in the same place in every
// character, so neighbouring characters join.

enum class Line { None, Single, Double };
constexpr Line N = Line::None, S = Line::Single, D = Line::Double;

// Says which kind of line leaves the cell on each of its four sides. For example, 0xB5 has single
// lines up and down, a double one to the left and nothing to the right.
struct Box {
  std::uint8_t code;
  Line up, down, left, right;
};

// The codes run without a hole from 0xB3 to 0xDA, which makes 40.
constexpr std::array<Box, 40> kBoxes = {{
    {0xB3, S, S, N, N}, {0xB4, S, S, S, N}, {0xB5, S, S, D, N}, {0xB6, D, D, S, N},
    {0xB7, N, D, S, N}, {0xB8, N, S, D, N}, {0xB9, D, D, D, N}, {0xBA, D, D, N, N},
    {0xBB, N, D, D, N}, {0xBC, D, N, D, N}, {0xBD, D, N, S, N}, {0xBE, S, N, D, N},
    {0xBF, N, S, S, N}, {0xC0, S, N, N, S}, {0xC1, S, N, S, S}, {0xC2, N, S, S, S},
    {0xC3, S, S, N, S}, {0xC4, N, N, S, S}, {0xC5, S, S, S, S}, {0xC6, S, S, N, D},
    {0xC7, D, D, N, S}, {0xC8, D, N, N, D}, {0xC9, N, D, N, D}, {0xCA, D, N, D, D},
    {0xCB, N, D, D, D}, {0xCC, D, D, N, D}, {0xCD, N, N, D, D}, {0xCE, D, D, D, D},
    {0xCF, S, N, D, D}, {0xD0, D, N, S, S}, {0xD1, N, S, D, D}, {0xD2, N, D, S, S},
    {0xD3, D, N, N, S}, {0xD4, S, N, N, D}, {0xD5, N, S, N, D}, {0xD6, N, D, N, S},
    {0xD7, D, D, S, S}, {0xD8, S, S, D, D}, {0xD9, S, N, S, N}, {0xDA, N, S, N, S},
}};

// The ink along the top or bottom row: which columns a vertical line crosses the edge at.
std::uint8_t edge_row(const std::vector<std::uint8_t>& rows, bool top) {
  return top ? rows.front() : rows.back();
}

// The ink down the first or last column, as a bit set of rows.
std::uint32_t edge_column(const std::vector<std::uint8_t>& rows, bool left) {
  // Row y becomes bit y, so ink in rows 3 and 5 gives 0x28. Sixteen rows fit easily in 32 bits.
  std::uint32_t bits = 0;
  for (std::size_t y = 0; y < rows.size(); ++y)
    if (ink(rows, left ? 0 : 7, static_cast<int>(y))) bits |= 1u << y;
  return bits;
}

class BoxDrawing : public testing::TestWithParam<int> {};

TEST_P(BoxDrawing, LinesMeetTheCellEdgesInFixedPlaces) {
  const int height = GetParam();
  // The row a single horizontal line uses. It has to be the same for every box character of one
  // size, or neighbours would not join.
  const int centre = height == 8 ? 4 : 7;
  // 0x18 is columns 3 and 4; 0x66 is columns 1, 2, 5 and 6, two strokes with a gap between them.
  auto vertical = [](Line l) -> std::uint8_t { return l == N ? 0x00 : l == S ? 0x18 : 0x66; };
  auto horizontal = [&](Line l) -> std::uint32_t {
    if (l == N) return 0;
    if (l == S) return 1u << centre;
    // A double line lies one row either side of the centre: rows 3 and 5 in the small font, 6 and
    // 8 in the tall one. The centre row must stay empty at the edge.
    return 1u << (centre - 1) | 1u << (centre + 1);
  };
  for (const Box& box : kBoxes) {
    const auto rows = rows_of(box.code, height);
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int{box.code});
    EXPECT_EQ(edge_row(rows, true), vertical(box.up));
    EXPECT_EQ(edge_row(rows, false), vertical(box.down));
    EXPECT_EQ(edge_column(rows, true), horizontal(box.left));
    EXPECT_EQ(edge_column(rows, false), horizontal(box.right));
  }
}

TEST_P(BoxDrawing, DoubleCornersAreTwoNestedCorners) {
  const int height = GetParam();
  const int centre = height == 8 ? 4 : 7;
  const auto rows = rows_of(0xC9, height);  // ╔
  // Outer stroke: the upper line from column 1 rightwards and the left line downwards.
  EXPECT_EQ(rows[static_cast<std::size_t>(centre - 1)], 0x7F);
  // Inner stroke: the lower line from column 5 and the right line below it.
  EXPECT_EQ(rows[static_cast<std::size_t>(centre + 1)], 0x67);
  // Between the two horizontal strokes only the outer upright, columns 1 and 2, is lit. Ink
  // further right would close the gap between the corners.
  EXPECT_EQ(rows[static_cast<std::size_t>(centre)], 0x60);
  for (int y = 0; y < centre - 1; ++y) EXPECT_EQ(rows[static_cast<std::size_t>(y)], 0) << y;
}

TEST_P(BoxDrawing, SingleLinesCrossDoubleOnesStraight) {
  const int height = GetParam();
  const int centre = height == 8 ? 4 : 7;
  const auto vertical_through = rows_of(0xD8, height);  // ╪
  // Masked because the double horizontal line adds ink to some rows; only columns 3 and 4 have to
  // be lit all the way down.
  for (int y = 0; y < height; ++y) EXPECT_EQ(vertical_through[y] & 0x18, 0x18) << y;
  const auto horizontal_through = rows_of(0xD7, height);  // ╫
  // The whole centre row is lit, so the single line also fills the gap between the two uprights.
  EXPECT_EQ(horizontal_through[static_cast<std::size_t>(centre)], 0xFF);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, BoxDrawing, testing::Values(8, 16),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 8 ? "8x8" : "8x16";
                         });

}  // namespace
}  // namespace vornak
