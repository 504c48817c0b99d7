/*
 * Checks how colour numbers become attributes, first through map_colour alone and then through
 * circles and fills. A number is cut to its low eight bits and then limited to the mode's highest
 * attribute, except that -1 selects the current foreground. The last test covers the start-up text
 * display, where drawing fails.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/run_failure.h"
#include "runtime/screen/drawing.h"
#include "support/drawing_picture.h"

namespace vornak {
namespace {

using test::count_of;
using test::display_in_mode;
using test::fill_screen;

// One colour number and the attribute it should give in each graphics mode.
struct Mapping {
  int colour;
  int mode1, mode2, mode12;
};

TEST(DrawingColourTest, ColourNumbersMapByTheirLowEightBits) {
  // 258 keeps 2 in its low byte, which mode 2 limits to 1. -2 becomes 254 and is limited to 15 in
  // mode 12. -1 is left out because it has a meaning of its own.
  const std::vector<Mapping> table = {
      {0, 0, 0, 0},    {1, 1, 1, 1},    {3, 3, 1, 3},      {4, 3, 1, 4},
      {9, 3, 1, 9},    {15, 3, 1, 15},  {16, 3, 1, 15},    {100, 3, 1, 15},
      {255, 3, 1, 15}, {256, 0, 0, 0},  {257, 1, 1, 1},    {258, 2, 1, 2},
      {-2, 3, 1, 15},  {-256, 0, 0, 0}, {32767, 3, 1, 15}, {-32768, 0, 0, 0},
  };
  Display mode1 = display_in_mode(1), mode2 = display_in_mode(2), mode12 = display_in_mode(12);
  for (const Mapping& m : table) {
    EXPECT_EQ(map_colour(mode1, m.colour), m.mode1) << m.colour;
    EXPECT_EQ(map_colour(mode2, m.colour), m.mode2) << m.colour;
    EXPECT_EQ(map_colour(mode12, m.colour), m.mode12) << m.colour;
  }
}

TEST(DrawingColourTest, MinusOneIsTheDrawingColourOfTheMode) {
  Display mode12 = display_in_mode(12);
  EXPECT_EQ(map_colour(mode12, -1), 15);
  mode12.set_color(5);
  EXPECT_EQ(map_colour(mode12, -1), 5);

  Display mode1 = display_in_mode(1);
  mode1.set_color(1, 0);  // background and palette only
  EXPECT_EQ(map_colour(mode1, -1), 3);

  Display mode2 = display_in_mode(2);
  EXPECT_EQ(map_colour(mode2, -1), 1);
}

// The fill has to stop at the outline, 20 lines below the centre, so the pixel at y 121 stays
// black.
TEST(DrawingColourTest, DefaultCircleAndFillUseTheForeground) {
  Display display = display_in_mode(12);
  FillQueue queue;
  display.set_color(5);
  draw_circle(display, 100, 100, 20);
  paint_area(display, queue, 100, 100);
  EXPECT_EQ(display.pixel(100, 120), 5);
  EXPECT_EQ(display.pixel(100, 100), 5);
  EXPECT_EQ(display.pixel(100, 121), 0);
}

TEST(DrawingColourTest, OutOfRangeColoursDrawMapped) {
  struct Case {
    int colour;
    int attribute;
  };
  for (const Case& c : {Case{100, 15}, Case{256, 0}, Case{257, 1}}) {
    Display display = display_in_mode(12);
    // A background of 7 lets the count of attribute 0 find only the circle's 16 pixels.
    fill_screen(display, 7);
    draw_circle(display, 50, 50, 3, c.colour);
    EXPECT_EQ(count_of(display, static_cast<std::uint8_t>(c.attribute)), 16) << c.colour;
  }
}

TEST(DrawingColourTest, FillColoursAreNeverAnError) {
  Display display = display_in_mode(12);
  FillQueue queue;
  draw_circle(display, 100, 100, 20, 15);
  EXPECT_NO_THROW(paint_area(display, queue, 100, 100, -2, -5));  // 254 and 251: both 15
  EXPECT_EQ(display.pixel(100, 100), 15);
  EXPECT_EQ(display.pixel(100, 121), 0);
}

// The host's text display before the first mode change has no graphics.
TEST(DrawingColourTest, DrawingOnTheTextDisplayIsAnIllegalFunctionCall) {
  Display display;
  FillQueue queue;
  ASSERT_EQ(display.mode(), 0);
  const auto failure_of = [](auto&& operation) {
    try {
      operation();
    } catch (const RunFailure& failure) {
      return failure;
    }
    // Returned when nothing was thrown; its code differs from the expected one, so the checks
    // below fail.
    return RunFailure{ErrorCode::Break};
  };
  const RunFailure circle = failure_of([&] { draw_circle(display, 10, 10, 5); });
  EXPECT_EQ(circle.code, ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(circle.site, Site::DrawCircle);
  const RunFailure fill = failure_of([&] { paint_area(display, queue, 10, 10); });
  EXPECT_EQ(fill.code, ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(fill.site, Site::PaintArea);
}

}  // namespace
}  // namespace vornak
