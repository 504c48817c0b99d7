/*
 * Draws circles on fresh displays and checks the pixels that result: against hand-drawn pictures,
 * against the same circle drawn elsewhere or with whole-number arguments, and by counting.
 * Parameterised suites cover exact outlines, clipping at the screen edge and refused arguments;
 * single tests cover rounding, overwriting, extreme values and the outline as a border for
 * paint_area. Tests that expect nothing to be drawn also compare the display's version, which must
 * be read after the mode is set and before the circle is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "runtime/run_failure.h"
#include "runtime/screen/drawing.h"
#include "support/drawing_picture.h"

namespace vornak {
namespace {

using test::count_of;
using test::display_in_mode;
using test::pixels_of;
using test::PixelSet;
using test::read_rows;

// The picture must hold 2 * vertical_radius + 3 strings of 2 * radius + 3 characters, because the
// test reads exactly that box around the centre.
struct ExactCircle {
  int mode;
  int radius;
  int vertical_radius;
  std::vector<std::string> rows;  // the bounding box with a blank margin of one pixel
};

class CircleExactTest : public testing::TestWithParam<ExactCircle> {};

TEST_P(CircleExactTest, DrawsTheMidpointOutline) {
  const ExactCircle& c = GetParam();
  Display display = display_in_mode(c.mode);
  draw_circle(display, 40, 30, static_cast<float>(c.radius), 1);
  // For radius 10 and vertical radius 8 the box starts at (29, 21) and is 23 by 19 pixels. The
  // blank margin makes an outline that is one pixel too large show up in the comparison.
  EXPECT_EQ(read_rows(display, 40 - c.radius - 1, 30 - c.vertical_radius - 1, 2 * c.radius + 3,
                      2 * c.vertical_radius + 3),
            c.rows);
  // The box says nothing about the rest of the screen, so the '#' marks are counted too: 16 in the
  // first picture, and the whole display must hold just as many pixels of attribute 1.
  int drawn = 0;
  for (const auto& row : c.rows) drawn += static_cast<int>(std::count(row.begin(), row.end(), '#'));
  EXPECT_EQ(count_of(display, 1), drawn) << "pixels outside the box";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, CircleExactTest,
    testing::Values(
        ExactCircle{12,
                    3,
                    3,
                    {
                        ".........",
                        "...###...",
                        "..#...#..",
                        ".#.....#.",
                        ".#.....#.",
                        ".#.....#.",
                        "..#...#..",
                        "...###...",
                        ".........",
                    }},
        ExactCircle{12,
                    5,
                    5,
                    {
                        ".............",
                        "....#####....",
                        "...#.....#...",
                        "..#.......#..",
                        ".#.........#.",
                        ".#.........#.",
                        ".#.........#.",
                        ".#.........#.",
                        ".#.........#.",
                        "..#.......#..",
                        "...#.....#...",
                        "....#####....",
                        ".............",
                    }},
        // Mode 1 squeezes the vertical offsets by 213/256: semi-axes 10 and 8.
        ExactCircle{
            1,
            10,
            8,
            {
                ".......................", "........#######........", ".....###.......###.....",
                "....#.............#....", "...#...............#...", "..#.................#..",
                "..#.................#..", ".#...................#.", ".#...................#.",
                ".#...................#.", ".#...................#.", ".#...................#.",
                "..#.................#..", "..#.................#..", "...#...............#...",
                "....#.............#....", ".....###.......###.....", "........#######........",
                ".......................",
            }},
        // Mode 2: s(1) = 0, so radius 1 is a flat run of three pixels.
        ExactCircle{2, 1, 0, {".....", ".###.", "....."}}));

// With the colour left out, the circle is expected in the mode's highest attribute, which is why
// the pixels are looked up under max_attribute().
TEST(CircleTest, RadiusZeroSetsOnePixelInEveryMode) {
  for (int mode : {1, 2, 12}) {
    Display display = display_in_mode(mode);
    draw_circle(display, 7, 9, 0);
    EXPECT_EQ(pixels_of(display, display.max_attribute()), (PixelSet{{7, 9}})) << "mode " << mode;
  }
}

TEST(CircleTest, RealArgumentsRoundHalvesToEven) {
  Display display = display_in_mode(12);
  // 2.5 goes down to 2, 3.5 up to 4 and 0.5 down to 0, so a single pixel at (2, 4) is left.
  draw_circle(display, 2.5f, 3.5f, 0.5f);
  EXPECT_EQ(pixels_of(display, 15), (PixelSet{{2, 4}}));

  Display halves = display_in_mode(12);
  Display whole = display_in_mode(12);
  draw_circle(halves, 100.5f, 101.5f, 2.5f);  // (100, 102), radius 2
  draw_circle(whole, 100, 102, 2);
  EXPECT_EQ(pixels_of(halves, 15), pixels_of(whole, 15));
  // The second pair lands on the same two displays, clear of the first, so the last comparison
  // covers both circles. Here the half goes up, which plain truncation would get wrong.
  draw_circle(halves, 200, 200, 3.5f);  // radius 4
  draw_circle(whole, 200, 200, 4);
  EXPECT_EQ(pixels_of(halves, 15), pixels_of(whole, 15));
}

TEST(CircleTest, ReplacesWhateverWasThere) {
  Display display = display_in_mode(12);
  test::fill_screen(display, 7);
  // Colour 0 is a real colour here and must overwrite the 7s. The 16 pixels are those of the
  // radius 3 picture above.
  draw_circle(display, 50, 50, 3, 0);
  EXPECT_EQ(count_of(display, 0), 16);
  EXPECT_EQ(count_of(display, 7), 640 * 480 - 16);
}

// A circle near or across the screen's edge shows exactly the visible part of the same
// circle drawn in the open.
struct ClippedCircle {
  int mode, x, y, radius;
  int visible;  // -1: not counted by hand
};

class CircleClipTest : public testing::TestWithParam<ClippedCircle> {};

// The expected set comes from a circle drawn at the centre of a second display, moved by the
// difference of the centres and stripped of points off the screen. That reference circle must
// itself fit on the screen, so the radii in the table have to stay small.
TEST_P(CircleClipTest, ShowsTheVisiblePartOfTheWholeOutline) {
  const ClippedCircle& c = GetParam();
  Display clipped = display_in_mode(c.mode);
  draw_circle(clipped, static_cast<float>(c.x), static_cast<float>(c.y),
              static_cast<float>(c.radius));
  Display open = display_in_mode(c.mode);
  const int ox = open.width() / 2, oy = open.height() / 2;
  draw_circle(open, static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(c.radius));

  PixelSet expected;
  for (auto [x, y] : pixels_of(open, open.max_attribute())) {
    const int sx = x - ox + c.x, sy = y - oy + c.y;
    if (sx >= 0 && sx < clipped.width() && sy >= 0 && sy < clipped.height()) {
      expected.insert({sx, sy});
    }
  }
  EXPECT_EQ(pixels_of(clipped, clipped.max_attribute()), expected);
  // A hand count guards against both drawings being wrong in the same way.
  if (c.visible >= 0) {
    EXPECT_EQ(static_cast<int>(expected.size()), c.visible);
  }
}

// The 16 can be traced in the mode 1 picture: centre (318, 198) leaves one column to its right and
// one line below it. The top row then keeps 5 pixels, the next row 3, and the eight rows after
// that one each.
INSTANTIATE_TEST_SUITE_P(Edges, CircleClipTest,
                         testing::Values(
                             // Upper part only: vertical semi-axis 6, lines 189..199.
                             ClippedCircle{2, 300, 195, 15, -1}, ClippedCircle{1, 318, 198, 10, 16},
                             ClippedCircle{12, 2, 1, 20, -1},
                             // Radius 1 in mode 12 is the four side neighbours of the centre.
                             ClippedCircle{12, 639, 479, 1, 2}));

TEST(CircleTest, WhollyOffScreenDrawsNothingAndLeavesThePictureUnchanged) {
  struct Case {
    int mode;
    float x, y, radius;
  };
  for (const Case& c : {Case{2, 300, 400, 15}, Case{1, 349, 209, 10}, Case{12, -20, 100, 19},
                        Case{12, 100, 500, 20}}) {
    Display display = display_in_mode(c.mode);
    const auto version = display.version();
    draw_circle(display, c.x, c.y, c.radius);
    EXPECT_EQ(count_of(display, 0), display.width() * display.height());
    EXPECT_EQ(display.version(), version) << "mode " << c.mode << " x " << c.x;
  }
}

// Checks done in order before any pixel is set.
struct BadCircle {
  // Becomes part of the generated test's name, so it must be unique in the table and made of
  // letters and digits.
  const char* name;
  float x, y, radius;
  int colour;
  ErrorCode code;
};

class CircleFailureTest : public testing::TestWithParam<BadCircle> {};

TEST_P(CircleFailureTest, FailsBeforeDrawing) {
  const BadCircle& c = GetParam();
  Display display = display_in_mode(12);
  const auto version = display.version();
  try {
    draw_circle(display, c.x, c.y, c.radius, c.colour);
    // Reached only when draw_circle returns normally.
    ADD_FAILURE() << "no failure";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.site, Site::DrawCircle);
  }
  EXPECT_EQ(display.version(), version);
}

// Several rows break two rules at once, and the code expected shows which check comes first.
// Colour -2 with radius 40000 gives IllegalFunctionCall, so colour precedes the radius; radius -1
// with x 1e6 does too, so the radius's sign precedes the coordinates. -0.25 is refused although it
// rounds to 0, so the sign is tested before rounding. 32767.5 is a tie that goes to the even
// 32768, one past the 16-bit range.
INSTANTIATE_TEST_SUITE_P(
    Checks, CircleFailureTest,
    testing::Values(
        BadCircle{"ColourBelowMinusOne", 10, 10, 5, -2, ErrorCode::IllegalFunctionCall},
        BadCircle{"ColourBeforeRadius", 10, 10, 40000, -2, ErrorCode::IllegalFunctionCall},
        BadCircle{"NegativeRadius", 10, 10, -1, -1, ErrorCode::IllegalFunctionCall},
        BadCircle{"NegativeRadiusRoundingToZero", 10, 10, -0.25f, 3,
                  ErrorCode::IllegalFunctionCall},
        BadCircle{"RadiusBeforeCoordinates", 1e6f, 10, -1, -1, ErrorCode::IllegalFunctionCall},
        BadCircle{"RadiusOverflow", 10, 10, 40000, -1, ErrorCode::Overflow},
        BadCircle{"RadiusRoundingTo32768", 10, 10, 32767.5f, -1, ErrorCode::Overflow},
        BadCircle{"XBeyond16Bits", 40000, 10, 5, -1, ErrorCode::Overflow},
        BadCircle{"YBeyond16Bits", 10, -32768.6f, 5, -1, ErrorCode::Overflow}),
    [](const testing::TestParamInfo<BadCircle>& info) { return std::string(info.param.name); });

TEST(CircleTest, ExtremeButValidArgumentsDrawWithoutFailing) {
  Display display = display_in_mode(12);
  // 32767.4 rounds to 32767, the largest radius accepted. Neither outline comes near the screen,
  // so every pixel must still be 0 at the end.
  EXPECT_NO_THROW(draw_circle(display, 0, 0, 32767.4f));
  EXPECT_NO_THROW(draw_circle(display, -32768, 32767, 5, 32767));
  EXPECT_EQ(count_of(display, 0), 640 * 480);
}

// The outline is closed and 8-connected, so a fill that spreads across sides stays in.
bool eight_connected(const PixelSet& set) {
  // An empty set counts as not connected, so a circle that drew nothing fails the test.
  if (set.empty()) return false;
  PixelSet seen{*set.begin()};
  std::deque<std::pair<int, int>> todo{*set.begin()};
  while (!todo.empty()) {
    auto [x, y] = todo.front();
    todo.pop_front();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const std::pair<int, int> n{x + dx, y + dy};
        // insert reports whether the pixel is new, so each pixel is queued once and the search
        // ends. The centre of the 3 by 3 block is already in seen and needs no special case.
        if (set.count(n) != 0 && seen.insert(n).second) todo.push_back(n);
      }
    }
  }
  // Pixels never reached from the first one form a separate piece and leave seen smaller than the
  // set.
  return seen.size() == set.size();
}

TEST(CircleTest, OutlineIsEightConnectedAndHoldsAFillInEveryMode) {
  for (int mode : {1, 2, 12}) {
    Display display = display_in_mode(mode);
    FillQueue queue;
    const int cx = display.width() / 2, cy = display.height() / 2;
    // Keeps the whole outline on the screen; a clipped one would have gaps at the edge through
    // which the fill could escape.
    const int largest = display.height() / 2 - 1;
    // Radii 1 to 40 are all tried, then every seventeenth (57, 74 and so on) to keep the run
    // short.
    for (int radius = 1; radius <= largest; radius += radius < 40 ? 1 : 17) {
      // The previous outline and its fill use attribute 1 as well and would otherwise be counted
      // as part of this one.
      display.clear_screen();
      draw_circle(display, static_cast<float>(cx), static_cast<float>(cy),
                  static_cast<float>(radius), 1);
      const PixelSet outline = pixels_of(display, 1);
      ASSERT_TRUE(eight_connected(outline)) << "mode " << mode << " radius " << radius;
      // The bounding box is taken before painting, since afterwards outline and fill share
      // attribute 1 and can't be told apart. A fill that got through the outline would spread past
      // this box.
      int top = cy, bottom = cy, left = cx, right = cx;
      for (auto [x, y] : outline) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
      paint_area(display, queue, static_cast<float>(cx), static_cast<float>(cy), 1);
      for (auto [x, y] : pixels_of(display, 1)) {
        ASSERT_TRUE(x >= left && x <= right && y >= top && y <= bottom)
            << "mode " << mode << " radius " << radius << " leaked at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace vornak
