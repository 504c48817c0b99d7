/*
 * Checks Display, a screen that holds one attribute byte per pixel and maps attributes to colours
 * separately, so a picture can be recoloured without being redrawn. A typical test puts a fresh
 * display in a mode, paints rows with a marker attribute where blanking or movement has to show,
 * acts, and compares whole cells with what the font tables give. Rows and columns count from 1.
 * The bottom text row lies outside the scrolling region, and a cursor column one past the width
 * means that a wrap is pending. The parameterized suites cover limits and edge positions case by
 * case.
 */
#include "runtime/screen/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runtime/run_failure.h"
#include "runtime/screen/font.h"

namespace vornak {
namespace {

// The pixels of one character cell, row by row.
std::vector<std::uint8_t> cell(const Display& d, int row, int column) {
  // Rows and columns are 1-based while pixels are 0-based, hence the minus one. With 8-line cells,
  // row 2, column 3 covers y 8 to 15 and x 16 to 23.
  std::vector<std::uint8_t> out;
  const int h = d.cell_height();
  for (int y = (row - 1) * h; y < row * h; ++y)
    for (int x = (column - 1) * 8; x < column * 8; ++x) out.push_back(d.pixel(x, y));
  return out;
}

// What a cell holds after `code` was printed into it in attribute `ink`.
std::vector<std::uint8_t> printed(const Display& d, std::uint8_t code, std::uint8_t ink) {
  // Builds the expected cell straight from the font tables, in the same row-by-row order as
  // cell(), so the two vectors can be compared directly.
  std::vector<std::uint8_t> out;
  // The generic parameter lets one lambda take glyphs of both heights. The top bit is the leftmost
  // pixel: bits 0x81 give ink, six zeros, ink.
  auto add = [&](auto glyph) {
    for (std::uint8_t bits : glyph)
      for (int x = 0; x < 8; ++x) out.push_back((bits & (0x80 >> x)) != 0 ? ink : 0);
  };
  if (d.cell_height() == 16)
    add(glyph_8x16(code));
  else
    add(glyph_8x8(code));
  return out;
}

// Expects the ink to be the foreground at the time of this call, so check a cell before changing
// the colour. With foreground 0 every character looks like a blank cell, and cell_is_solid says
// more.
bool cell_shows(const Display& d, int row, int column, char ch) {
  return cell(d, row, column) == printed(d, static_cast<std::uint8_t>(ch), d.foreground());
}

// Every pixel has to match, so a single stray dot of a glyph makes this false. Attribute 0 asks
// for a blank cell.
bool cell_is_solid(const Display& d, int row, int column, std::uint8_t attribute) {
  const auto pixels = cell(d, row, column);
  return std::all_of(pixels.begin(), pixels.end(), [&](std::uint8_t p) { return p == attribute; });
}

// Paints every pixel of text row `row` with `attribute`, standing in for earlier drawing.
void paint_row(Display& d, int row, std::uint8_t attribute) {
  // Writes behind the text functions, so the cursor stays put, but asking for mutable pixels does
  // raise the version. In mode 12 a row is 16 * 640 = 10240 bytes, and row 3 starts at byte 20480.
  // The row must be between 1 and rows().
  auto pixels = d.mutable_pixels();
  const auto row_bytes = static_cast<std::size_t>(d.cell_height() * d.width());
  std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>((row - 1) * row_bytes), row_bytes,
              attribute);
}

// Requires an IllegalFunctionCall raised at the given site. A missing failure is recorded without
// ending the test, so callers can go on to check that the display kept its state; exceptions of
// other types pass through.
void expect_failure(Site site, auto&& operation) {
  try {
    operation();
    ADD_FAILURE() << "no failure raised";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code, ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(failure.site, site);
  }
}

// Unusable for mode 0, which set_screen_mode rejects; tests of the start-up display construct a
// Display directly.
Display in_mode(int mode) {
  Display d;
  d.set_screen_mode(mode);
  return d;
}

// ---------------------------------------------------------------------------------------
// Modes

TEST(DisplayModes, StartsInTheStartUpTextDisplay) {
  Display d;
  EXPECT_EQ(d.mode(), 0);
  EXPECT_EQ(d.width(), 640);
  EXPECT_EQ(d.height(), 400);
  EXPECT_EQ(d.rows(), 25);
  EXPECT_EQ(d.columns(), 80);
  EXPECT_EQ(d.cell_height(), 16);
  EXPECT_EQ(d.colour_mapping(), kStandardColours);
}

// The foreground column doubles as the highest attribute, because each graphics mode starts out
// drawing in its top attribute.
struct ModeCase {
  int mode, width, height, rows, columns, cell_height, foreground;
};

class DisplayModeShape : public testing::TestWithParam<ModeCase> {};

TEST_P(DisplayModeShape, SetScreenModeGivesTheModesGridAndForeground) {
  const ModeCase m = GetParam();
  Display d = in_mode(m.mode);
  EXPECT_EQ(d.mode(), m.mode);
  EXPECT_EQ(d.width(), m.width);
  EXPECT_EQ(d.height(), m.height);
  EXPECT_EQ(d.rows(), m.rows);
  EXPECT_EQ(d.columns(), m.columns);
  EXPECT_EQ(d.cell_height(), m.cell_height);
  EXPECT_EQ(d.foreground(), m.foreground);
  EXPECT_EQ(d.max_attribute(), m.foreground);
  // One byte per pixel, whatever the number of colours: mode 1 has 320 * 200 = 64000 bytes.
  EXPECT_EQ(d.pixels().size(), static_cast<std::size_t>(m.width * m.height));
  EXPECT_EQ(d.cursor_row(), 1);
  EXPECT_EQ(d.cursor_column(), 1);
  const Frame f = d.frame();
  EXPECT_EQ(f.mode, m.mode);
  EXPECT_EQ(f.width, m.width);
  EXPECT_EQ(f.height, m.height);
  EXPECT_EQ(f.pixels.size(), d.pixels().size());
}

// Each grid fills its screen exactly: 25 rows of 8 lines make 200, 30 rows of 16 make 480, and 40
// columns of 8 pixels make 320.
INSTANTIATE_TEST_SUITE_P(AllModes, DisplayModeShape,
                         testing::Values(ModeCase{1, 320, 200, 25, 40, 8, 3},
                                         ModeCase{2, 640, 200, 25, 80, 8, 1},
                                         ModeCase{12, 640, 480, 30, 80, 16, 15}));

// Mode 0 is refused here although a new display reports it; the way back to it is
// restore_startup_mode. A refused request must leave the current mode in place.
TEST(DisplayModes, RejectsModesItCannotShow) {
  for (int mode : {0, -1, 3, 7, 9, 11, 13, 256}) {
    Display d = in_mode(2);
    expect_failure(Site::SetScreenMode, [&] { d.set_screen_mode(mode); });
    EXPECT_EQ(d.mode(), 2) << mode;
  }
}

// Palette, colour, cursor and picture are all moved off their defaults first, so that a reset of
// any of them would show. The six letters printed from column 40 leave the cursor at 46.
TEST(DisplayModes, SameModeChangesNothingAtAll) {
  Display d = in_mode(12);
  d.set_palette_entry(3, {1, 2, 3});
  d.set_color(9);
  d.locate(12, 40);
  d.print_text("vornak", false);
  // A copy of the bytes, so that the later comparison is with the picture as it was before the
  // call and not with the live pixels.
  const std::vector<std::uint8_t> before(d.pixels().begin(), d.pixels().end());
  const auto mapping = d.colour_mapping();
  const auto version = d.version();

  d.set_screen_mode(12);

  EXPECT_TRUE(std::equal(before.begin(), before.end(), d.pixels().begin(), d.pixels().end()));
  EXPECT_EQ(d.colour_mapping(), mapping);
  EXPECT_EQ(d.foreground(), 9);
  EXPECT_EQ(d.cursor_row(), 12);
  EXPECT_EQ(d.cursor_column(), 46);
  EXPECT_EQ(d.version(), version);
}

// Goes 12, 1, 12, 1 so that each mode is entered again after its colours were altered. Neither the
// changed palette entry nor mode 1's background 4 and palette 0 may survive the trip.
TEST(DisplayModes, ChangingModeClearsAndResetsTheMapping) {
  Display d = in_mode(12);
  d.set_palette_entry(0, {10, 20, 30});
  d.set_color(4);
  d.print_text("x", false);
  d.set_screen_mode(1);
  d.set_color(4, 0);
  d.print_text("y", false);
  d.set_screen_mode(12);

  EXPECT_EQ(d.colour_mapping(), kStandardColours);
  EXPECT_EQ(d.foreground(), 15);
  EXPECT_TRUE(
      std::all_of(d.pixels().begin(), d.pixels().end(), [](std::uint8_t p) { return p == 0; }));

  d.set_screen_mode(1);
  EXPECT_EQ(d.background(), 0);
  EXPECT_EQ(d.palette_selection(), 1);
}

TEST(DisplayModes, RestoringTheStartUpDisplayClearsAndHomes) {
  Display d = in_mode(12);
  d.locate(20, 20);
  d.print_text("bye", false);
  d.restore_startup_mode();
  EXPECT_EQ(d.mode(), 0);
  EXPECT_EQ(d.width(), 640);
  EXPECT_EQ(d.height(), 400);
  EXPECT_EQ(d.cursor_row(), 1);
  EXPECT_EQ(d.cursor_column(), 1);
  EXPECT_TRUE(
      std::all_of(d.pixels().begin(), d.pixels().end(), [](std::uint8_t p) { return p == 0; }));
}

// ---------------------------------------------------------------------------------------
// Colour mapping and set_color

TEST(DisplayColours, Mode1ShowsBackgroundAndPaletteOne) {
  // In mode 1 attribute 0 shows the background, and attributes 1 to 3 show standard colours 11, 13
  // and 15 under palette 1 or 10, 12 and 14 under palette 0. The border follows the background.
  Display d = in_mode(1);
  const auto m = d.colour_mapping();
  EXPECT_EQ(m[0], kStandardColours[0]);
  EXPECT_EQ(m[1], kStandardColours[11]);
  EXPECT_EQ(m[2], kStandardColours[13]);
  EXPECT_EQ(m[3], kStandardColours[15]);
  EXPECT_EQ(d.frame().border, kStandardColours[0]);
}

TEST(DisplayColours, Mode1SetColorTakesBothArgumentsModulo) {
  Display d = in_mode(1);
  d.print_text("*", false);
  const std::vector<std::uint8_t> picture(d.pixels().begin(), d.pixels().end());
  const auto version = d.version();

  // The first argument is taken modulo 16 and the second modulo 2: 100 gives 4 and 209 gives 1. In
  // the later call 16 gives 0.
  d.set_color(100, 209);  // red, palette 1
  auto m = d.colour_mapping();
  EXPECT_EQ(m[0], (Rgb6{42, 0, 0}));
  EXPECT_EQ(m[1], kStandardColours[11]);
  EXPECT_EQ(m[2], kStandardColours[13]);
  EXPECT_EQ(m[3], kStandardColours[15]);
  EXPECT_EQ(d.frame().border, (Rgb6{42, 0, 0}));
  EXPECT_EQ(d.foreground(), 3);
  EXPECT_NE(d.version(), version);  // the picture recolours at once

  d.set_color(16, 0);  // black, palette 0
  m = d.colour_mapping();
  EXPECT_EQ(m[0], kStandardColours[0]);
  EXPECT_EQ(m[1], kStandardColours[10]);
  EXPECT_EQ(m[2], kStandardColours[12]);
  EXPECT_EQ(m[3], kStandardColours[14]);
  EXPECT_EQ(d.frame().border, kStandardColours[0]);
  EXPECT_EQ(d.foreground(), 3);

  // Pixels store attributes and not colours, so both recolourings leave the buffer as it was
  // printed.
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), d.pixels().begin(), d.pixels().end()));
}

TEST(DisplayColours, Mode2IsBlackAndWhiteWithABlackBorder) {
  Display d = in_mode(2);
  const Frame f = d.frame();
  EXPECT_EQ(f.colours[0], kStandardColours[0]);
  EXPECT_EQ(f.colours[1], kStandardColours[15]);
  EXPECT_EQ(f.border, kStandardColours[0]);
}

// Unlike in mode 1, the border does not follow attribute 0: entry 0 is changed and the border
// stays black.
TEST(DisplayColours, Mode12ShowsPaletteEntriesWithABlackBorder) {
  Display d = in_mode(12);
  EXPECT_EQ(d.colour_mapping(), kStandardColours);
  const auto version = d.version();
  d.set_palette_entry(0, {5, 6, 7});
  EXPECT_NE(d.version(), version);
  EXPECT_EQ(d.palette_entry(0), (Rgb6{5, 6, 7}));
  EXPECT_EQ(d.frame().colours[0], (Rgb6{5, 6, 7}));
  EXPECT_EQ(d.frame().border, kStandardColours[0]);
}

TEST(DisplayColours, Mode12SetColorSetsTheForeground) {
  Display d = in_mode(12);
  d.set_color(0);
  EXPECT_EQ(d.foreground(), 0);
  d.set_color(15);
  EXPECT_EQ(d.foreground(), 15);
  EXPECT_EQ(d.colour_mapping(), kStandardColours);
}

// An empty second value stands for leaving out the second argument, which mode 12 requires and
// mode 1's cases never do.
struct BadColor {
  int mode;
  int first;
  std::optional<int> second;
};

class DisplayBadColor : public testing::TestWithParam<BadColor> {};

TEST_P(DisplayBadColor, Fails) {
  const BadColor c = GetParam();
  Display d;
  // Mode 0 cases keep the new display as it is, since asking for that mode would itself fail.
  if (c.mode != 0) d.set_screen_mode(c.mode);
  const auto mapping = d.colour_mapping();
  const auto foreground = d.foreground();
  expect_failure(Site::SetColor, [&] { d.set_color(c.first, c.second); });
  EXPECT_EQ(d.colour_mapping(), mapping);
  EXPECT_EQ(d.foreground(), foreground);
}

// Mode 1 checks the range before it applies the modulo, so 256 fails although 256 mod 16 would be
// 0. Mode 12 stops at 15 and refuses a second argument even when the first is good. Modes 2 and 0
// fail here with values that look ordinary.
INSTANTIATE_TEST_SUITE_P(OutOfRange, DisplayBadColor,
                         testing::Values(BadColor{1, 256, 0}, BadColor{1, -1, 0},
                                         BadColor{1, 0, 256}, BadColor{1, 0, -1},
                                         BadColor{12, 16, std::nullopt},
                                         BadColor{12, -1, std::nullopt},
                                         BadColor{12, 255, std::nullopt}, BadColor{12, 1, 0},
                                         BadColor{2, 0, std::nullopt}, BadColor{2, 1, 1},
                                         BadColor{0, 7, std::nullopt}));

// Clearing is narrower than a mode change: it zeroes the pixels and homes the cursor, but the
// palette entry and the foreground stay.
TEST(DisplayColours, ClearKeepsPaletteAndForeground) {
  Display d = in_mode(12);
  d.set_palette_entry(0, {10, 20, 30});
  d.set_color(6);
  d.locate(5, 5);
  d.print_text("stars", true);
  d.clear_screen();
  EXPECT_TRUE(
      std::all_of(d.pixels().begin(), d.pixels().end(), [](std::uint8_t p) { return p == 0; }));
  EXPECT_EQ(d.frame().colours[0], (Rgb6{10, 20, 30}));
  EXPECT_EQ(d.foreground(), 6);
  EXPECT_EQ(d.cursor_row(), 1);
  EXPECT_EQ(d.cursor_column(), 1);
  EXPECT_EQ(d.mode(), 12);
}

// ---------------------------------------------------------------------------------------
// locate

struct LocateCase {
  int mode, row, column;
  bool accepted;
};

class DisplayLocate : public testing::TestWithParam<LocateCase> {};

TEST_P(DisplayLocate, ChecksRowAndColumn) {
  const LocateCase c = GetParam();
  Display d = in_mode(c.mode);
  // A known position away from home, so that a rejected call which moved or homed the cursor would
  // be noticed.
  d.locate(3, 4);
  if (c.accepted) {
    d.locate(c.row, c.column);
    EXPECT_EQ(d.cursor_row(), c.row);
    EXPECT_EQ(d.cursor_column(), c.column);
  } else {
    expect_failure(Site::Locate, [&] { d.locate(c.row, c.column); });
    EXPECT_EQ(d.cursor_row(), 3);
    EXPECT_EQ(d.cursor_column(), 4);
  }
}

// The last row is a legal target although it lies outside the scrolling region. Column 41 in mode
// 1 is refused here, even though printing can leave the cursor there as a pending wrap.
INSTANTIATE_TEST_SUITE_P(Limits, DisplayLocate,
                         testing::Values(LocateCase{1, 25, 40, true}, LocateCase{1, 26, 1, false},
                                         LocateCase{1, 1, 41, false}, LocateCase{1, 0, 1, false},
                                         LocateCase{1, 1, 0, false}, LocateCase{2, 25, 80, true},
                                         LocateCase{2, 26, 1, false}, LocateCase{2, 1, 81, false},
                                         LocateCase{12, 30, 1, true}, LocateCase{12, 30, 80, true},
                                         LocateCase{12, 31, 1, false},
                                         LocateCase{12, 1, 81, false}));

// ---------------------------------------------------------------------------------------
// print_text, line ends and scrolling

TEST(DisplayText, GlyphInkIsForegroundAndTheRestOfTheCellIsZero) {
  // The marker 5 differs from both ink and zero, which shows that printing overwrites the
  // background of the cell and touches nothing beside it.
  Display d = in_mode(12);
  paint_row(d, 1, 5);
  d.set_color(9);
  d.print_text("A", false);
  EXPECT_TRUE(cell_shows(d, 1, 1, 'A'));
  EXPECT_TRUE(cell_is_solid(d, 1, 2, 5));  // untouched next cell
}

TEST(DisplayText, ForegroundZeroBlanksTheWholeCell) {
  Display d = in_mode(12);
  paint_row(d, 1, 9);
  d.set_color(0);
  d.print_text("*", false);
  EXPECT_TRUE(cell_is_solid(d, 1, 1, 0));
  EXPECT_TRUE(cell_is_solid(d, 1, 2, 9));
}

// Six letters from column 35 end in column 40. The cursor then reads 41 on the same row, and the
// move to the next row waits until something more is printed.
TEST(DisplayText, TextEndingInTheLastColumnLeavesAPendingWrap) {
  Display d = in_mode(1);
  d.locate(3, 35);
  d.print_text("ABCDEF", false);
  EXPECT_TRUE(cell_shows(d, 3, 40, 'F'));
  EXPECT_EQ(d.cursor_row(), 3);
  EXPECT_EQ(d.cursor_column(), 41);

  d.print_text("G", false);
  EXPECT_TRUE(cell_shows(d, 4, 1, 'G'));
  EXPECT_EQ(d.cursor_row(), 4);
  EXPECT_EQ(d.cursor_column(), 2);
}

// The pending wrap and the line end merge into one move. If both counted, the cursor would land on
// row 5 and leave an empty line. Sending the line end in a separate call must give the same
// result.
TEST(DisplayText, LineEndDuringAPendingWrapMovesDownOneRow) {
  Display d = in_mode(1);
  d.locate(3, 31);
  d.print_text("0123456789", true);
  EXPECT_EQ(d.cursor_row(), 4);
  EXPECT_EQ(d.cursor_column(), 1);

  d.locate(3, 31);
  d.print_text("0123456789", false);
  d.print_text("", true);
  EXPECT_EQ(d.cursor_row(), 4);
  EXPECT_EQ(d.cursor_column(), 1);
}

TEST(DisplayText, LongerTextDuringAPendingWrapStartsOnTheNextRow) {
  Display d = in_mode(2);
  d.locate(5, 79);
  d.print_text("ab", false);
  d.print_text("cd", false);
  EXPECT_TRUE(cell_shows(d, 6, 1, 'c'));
  EXPECT_TRUE(cell_shows(d, 6, 2, 'd'));
  EXPECT_EQ(d.cursor_row(), 6);
  EXPECT_EQ(d.cursor_column(), 3);
}

// 35 characters from column 25 end in column 59, within the 56 columns available, so the cursor
// stops at 60.
TEST(DisplayText, TextThatFitsStaysOnTheRow) {
  Display d = in_mode(2);
  d.locate(7, 25);
  const std::string text(35, 'x');
  d.print_text(text, false);
  for (int column = 25; column <= 59; ++column) EXPECT_TRUE(cell_shows(d, 7, column, 'x'));
  EXPECT_TRUE(cell_is_solid(d, 7, 60, 0));
  EXPECT_EQ(d.cursor_row(), 7);
  EXPECT_EQ(d.cursor_column(), 60);
}

// Columns 25 to 80 give room for 56 characters. 60 do not fit, so the whole text moves to row 8
// instead of being split, and row 7 stays blank.
TEST(DisplayText, TextLongerThanTheRoomStartsAtColumnOneOfTheNextRow) {
  Display d = in_mode(2);
  d.locate(7, 25);
  std::string text(60, 'y');
  d.print_text(text, false);
  for (int column = 1; column <= 80; ++column) EXPECT_TRUE(cell_is_solid(d, 7, column, 0));
  for (int column = 1; column <= 60; ++column) EXPECT_TRUE(cell_shows(d, 8, column, 'y'));
  EXPECT_EQ(d.cursor_row(), 8);
  EXPECT_EQ(d.cursor_column(), 61);
}

// The boundary of the rule above: 56 characters in 56 columns still fit, and leave a pending wrap
// at column 81.
TEST(DisplayText, TextExactlyAsLongAsTheRoomStaysOnTheRow) {
  Display d = in_mode(2);
  d.locate(7, 25);
  d.print_text(std::string(56, 'z'), false);
  EXPECT_TRUE(cell_shows(d, 7, 80, 'z'));
  EXPECT_EQ(d.cursor_row(), 7);
  EXPECT_EQ(d.cursor_column(), 81);
}

// Text wider than the screen has to be split: 40 characters fill row 2 and the other 5 go on row
// 3. The line end then moves to row 4.
TEST(DisplayText, TextLongerThanARowWrapsFromColumnOne) {
  Display d = in_mode(1);
  d.locate(2, 1);
  d.print_text(std::string(45, 'w'), true);
  EXPECT_TRUE(cell_shows(d, 2, 40, 'w'));
  EXPECT_TRUE(cell_shows(d, 3, 5, 'w'));
  EXPECT_TRUE(cell_is_solid(d, 3, 6, 0));
  EXPECT_EQ(d.cursor_row(), 4);
  EXPECT_EQ(d.cursor_column(), 1);
}

TEST(DisplayText, EmptyTextWithoutLineEndChangesNothing) {
  Display d = in_mode(2);
  d.locate(4, 80);
  d.print_text("q", false);  // pending wrap: even then nothing happens
  const auto version = d.version();
  d.print_text("", false);
  EXPECT_EQ(d.version(), version);
  EXPECT_EQ(d.cursor_row(), 4);
  EXPECT_EQ(d.cursor_column(), 81);
}

// The region is rows 1 to 24 here, so going from 23 to 24 needs no scroll. Row 1 is painted
// because a scroll would push it off.
TEST(DisplayText, LineEndAboveTheBottomOfTheRegionMovesDown) {
  Display d = in_mode(2);
  paint_row(d, 1, 1);
  d.locate(23, 10);
  d.print_text("", true);
  EXPECT_EQ(d.cursor_row(), 24);
  EXPECT_EQ(d.cursor_column(), 1);
  EXPECT_TRUE(cell_is_solid(d, 1, 1, 1));  // no scroll
}

class DisplayScroll : public testing::TestWithParam<int> {};

// Each text row painted with its own attribute, then one line end on `row`.
TEST_P(DisplayScroll, Mode12ScrollsRowsOneToTwentyNineAndKeepsRowThirty) {
  Display d = in_mode(12);
  // Neighbouring rows get different attributes, so a shift by one row shows. Row 29 holds 13 and
  // row 30 holds 14, neither of which can be mistaken for the blank row the scroll brings in.
  for (int row = 1; row <= 30; ++row) paint_row(d, row, static_cast<std::uint8_t>(row % 16));
  d.locate(GetParam(), 7);
  d.print_text("", true);

  EXPECT_EQ(d.cursor_row(), 29);
  EXPECT_EQ(d.cursor_column(), 1);
  // After the scroll each row holds what was one below it, so row 28 carries 29 % 16 = 13.
  for (int row = 1; row <= 28; ++row)
    EXPECT_TRUE(cell_is_solid(d, row, 40, static_cast<std::uint8_t>((row + 1) % 16))) << row;
  EXPECT_TRUE(cell_is_solid(d, 29, 1, 0));
  EXPECT_TRUE(cell_is_solid(d, 29, 80, 0));
  EXPECT_TRUE(cell_is_solid(d, 30, 1, 30 % 16));
  EXPECT_TRUE(cell_is_solid(d, 30, 80, 30 % 16));
}

// A line end on row 30 also scrolls and puts the cursor on row 29, not below or back on the last
// row.
INSTANTIATE_TEST_SUITE_P(FromTheLastTwoRows, DisplayScroll, testing::Values(29, 30));

// The bottom row is written first without a line end, so nothing has scrolled yet. The line end on
// row 24 then moves only rows 1 to 24.
TEST(DisplayText, PrintingOnTheLastRowScrollsTheRegionAndWritesBelowIt) {
  Display d = in_mode(2);
  d.locate(25, 1);
  d.print_text("bottom", false);
  d.locate(24, 1);
  d.print_text("above", true);
  EXPECT_TRUE(cell_shows(d, 23, 1, 'a'));  // moved up by the scroll
  EXPECT_TRUE(cell_is_solid(d, 24, 1, 0));
  EXPECT_TRUE(cell_shows(d, 25, 1, 'b'));  // the last row never moves
}

// ---------------------------------------------------------------------------------------
// tab_to

struct TabCase {
  int start_column, target;
  int row_after, column_after;
};

class DisplayTab : public testing::TestWithParam<TabCase> {};

TEST_P(DisplayTab, PrintsSpacesUpToTheTarget) {
  const TabCase c = GetParam();
  Display d = in_mode(2);
  for (int row = 1; row <= 25; ++row) paint_row(d, row, 1);
  // set_cursor is used because one case starts at column 81, the pending wrap position, which
  // locate refuses.
  d.set_cursor(10, c.start_column);
  d.tab_to(c.target);
  EXPECT_EQ(d.cursor_row(), c.row_after);
  EXPECT_EQ(d.cursor_column(), c.column_after);
  // The spaces blank their cells; the cells after them stay.
  const int first_blank = c.row_after == 10 ? c.start_column : 1;
  // If the cursor changed rows, the spaces began at column 1 of the new row. If it was already on
  // the target, the range is empty and nothing may be blanked.
  for (int column = first_blank; column < c.column_after; ++column)
    EXPECT_TRUE(cell_is_solid(d, c.row_after, column, 0)) << column;
  if (c.column_after <= 80) {
    EXPECT_TRUE(cell_is_solid(d, c.row_after, c.column_after, 1));
  }
}

// Targets below 1 count as 1, and larger ones wrap round the width: 81 becomes (81 - 1) mod 80 + 1
// = 1. A target left of the cursor causes a line end first.
INSTANTIATE_TEST_SUITE_P(Examples, DisplayTab,
                         testing::Values(TabCase{1, 20, 10, 20},   // 19 spaces
                                         TabCase{25, 20, 11, 20},  // line end, then 19 spaces
                                         TabCase{20, 20, 10, 20},  // already there
                                         TabCase{1, 0, 10, 1},     // as tab_to(1)
                                         TabCase{5, 0, 11, 1},     // as tab_to(1), past it
                                         TabCase{5, -3, 11, 1},    // as tab_to(1)
                                         TabCase{1, 81, 10, 1},    // wraps round the width
                                         TabCase{1, 100, 10, 20},  // (100 - 1) mod 80 + 1
                                         TabCase{81, 80, 11,
                                                 80},  // pending wrap counts as column 81
                                         TabCase{70, 80, 10, 80}));

// ---------------------------------------------------------------------------------------
// Control characters

struct ControlCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::uint8_t code;
  int row, column;              // cursor before
  int row_after, column_after;  // cursor after
};

class DisplayControl : public testing::TestWithParam<ControlCase> {};

TEST_P(DisplayControl, MovesTheCursorAndDrawsNothing) {
  const ControlCase c = GetParam();
  Display d = in_mode(2);
  // Mode 2 draws in 1, so ink would not stand out on this paint, but the zero background of a
  // drawn glyph would.
  for (int row = 1; row <= 25; ++row) paint_row(d, row, 1);
  d.set_cursor(c.row, c.column);
  d.print_text(std::string(1, static_cast<char>(c.code)), false);
  EXPECT_EQ(d.cursor_row(), c.row_after);
  EXPECT_EQ(d.cursor_column(), c.column_after);
  EXPECT_TRUE(
      std::all_of(d.pixels().begin(), d.pixels().end(), [](std::uint8_t p) { return p == 1; }));
}

// Cursor moves treat row 25 as closed off: nothing steps up from it, and down stops at 24. Left
// and right cross row ends elsewhere, so left from row 5, column 1 goes to row 4, column 80.
INSTANTIATE_TEST_SUITE_P(
    Codes, DisplayControl,
    testing::Values(
        ControlCase{"bell", 7, 5, 10, 5, 10}, ControlCase{"line_feed", 10, 5, 10, 6, 1},
        ControlCase{"carriage_return", 13, 5, 10, 6, 1}, ControlCase{"home", 11, 5, 10, 1, 1},
        ControlCase{"right", 28, 5, 10, 5, 11}, ControlCase{"right_wraps", 28, 5, 80, 6, 1},
        ControlCase{"right_stays_on_24", 28, 24, 80, 24, 80},
        ControlCase{"right_stays_on_25", 28, 25, 80, 25, 80},
        ControlCase{"right_on_25", 28, 25, 10, 25, 11}, ControlCase{"left", 29, 5, 10, 5, 9},
        ControlCase{"left_wraps", 29, 5, 1, 4, 80}, ControlCase{"left_stays_on_1", 29, 1, 1, 1, 1},
        ControlCase{"left_stays_on_25", 29, 25, 1, 25, 1}, ControlCase{"up", 30, 5, 3, 4, 3},
        ControlCase{"up_stays_on_1", 30, 1, 3, 1, 3},
        ControlCase{"up_stays_on_25", 30, 25, 3, 25, 3}, ControlCase{"down", 31, 5, 3, 6, 3},
        ControlCase{"down_stays_on_24", 31, 24, 3, 24, 3},
        ControlCase{"down_stays_on_25", 31, 25, 3, 25, 3}),
    [](const testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

// The count adds up over separate prints, 2 + 1 = 3, and taking it resets it, so a beep is not
// reported twice.
TEST(DisplayControlCodes, BellCountsBeepsUntilTaken) {
  Display d = in_mode(2);
  d.print_text("\a\a", false);
  d.print_text("\a", true);
  EXPECT_EQ(d.take_bells(), 3);
  EXPECT_EQ(d.take_bells(), 0);
}

// Stops are at columns 1, 9, 17 and so on, and a tab already on a stop goes to the next: 9 goes to
// 17. From 73 or 80 it fills the row and leaves a pending wrap at 81.
TEST(DisplayControlCodes, TabPrintsSpacesToTheNextEighthColumn) {
  const std::pair<int, int> cases[] = {{1, 9}, {8, 9}, {9, 17}, {12, 17}, {73, 81}, {80, 81}};
  for (auto [from, to] : cases) {
    Display d = in_mode(2);
    paint_row(d, 3, 1);
    d.locate(3, from);
    d.print_text("\t", false);
    EXPECT_EQ(d.cursor_row(), 3) << from;
    EXPECT_EQ(d.cursor_column(), to) << from;
    for (int column = from; column < to; ++column) EXPECT_TRUE(cell_is_solid(d, 3, column, 0));
  }
}

// Unlike clear_screen, a form feed spares the last row, while it still homes the cursor.
TEST(DisplayControlCodes, FormFeedClearsTheScrollingRegionOnly) {
  Display d = in_mode(12);
  for (int row = 1; row <= 30; ++row) paint_row(d, row, 7);
  d.locate(15, 15);
  d.print_text("\f", false);
  for (int row = 1; row <= 29; ++row) EXPECT_TRUE(cell_is_solid(d, row, 33, 0)) << row;
  EXPECT_TRUE(cell_is_solid(d, 30, 33, 7));
  EXPECT_EQ(d.cursor_row(), 1);
  EXPECT_EQ(d.cursor_column(), 1);
}

// Codes with no control action are drawn, including 8 and 27. The last one is above 127 and may be
// negative as a char, which is why cell_shows casts to an unsigned byte.
TEST(DisplayControlCodes, OtherCodesAreDrawnAsGlyphs) {
  Display d = in_mode(1);
  const std::string codes = {'\x01', '\x08', '\x0E', '\x1B', '\x7F', '\xDB'};
  d.print_text(codes, false);
  for (std::size_t i = 0; i < codes.size(); ++i)
    EXPECT_TRUE(cell_shows(d, 1, static_cast<int>(i) + 1, codes[i])) << i;
  EXPECT_EQ(d.cursor_column(), 7);
}

// ---------------------------------------------------------------------------------------
// The frame the host presents

TEST(DisplayFrame, VersionChangesWithPixelsAndMappingOnly) {
  // Moving the cursor or choosing mode 12's foreground alters nothing already on the screen, so
  // the version holds. In mode 1 set_color changes the mapping and therefore does raise it.
  Display d = in_mode(12);
  auto version = d.version();
  d.locate(2, 2);
  d.set_color(3);
  EXPECT_EQ(d.version(), version);
  d.mutable_pixels()[0] = 4;
  EXPECT_GT(d.version(), version);
  version = d.version();
  d.print_text("v", false);
  EXPECT_GT(d.version(), version);
  EXPECT_EQ(d.frame().version, d.version());
}

TEST(DisplayFrame, CarriesTheCursorOverlay) {
  Display d = in_mode(2);
  CursorOverlay overlay;
  overlay.shape = CursorShape::Underline;
  overlay.x = 16;
  overlay.y = 8;
  overlay.attribute = 1;
  d.set_cursor_overlay(overlay);
  const Frame f = d.frame();
  EXPECT_EQ(f.cursor.shape, CursorShape::Underline);
  EXPECT_EQ(f.cursor.x, 16);
  EXPECT_EQ(f.cursor.y, 8);
}

}  // namespace
}  // namespace vornak
