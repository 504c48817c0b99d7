#include <gtest/gtest.h>

#include <cstdint>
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
using test::draw_rows;
using test::fill_screen;
using test::pixels_of;
using test::PixelSet;
using test::read_rows;

TEST(FillTest, StartOffTheScreenDoesNothing) {
  struct Case {
    int mode;
    float x, y;
  };
  for (const Case& c : {Case{2, 300, 400}, Case{1, 349, 209}, Case{12, 640, 10}, Case{12, -1, 10},
                        Case{12, 10, -0.6f}, Case{1, 320, 0}}) {
    Display display = display_in_mode(c.mode);
    FillQueue queue;
    draw_circle(display, c.x, c.y, 15);
    const auto version = display.version();
    paint_area(display, queue, c.x, c.y);
    EXPECT_EQ(display.version(), version) << "mode " << c.mode << " at " << c.x << "," << c.y;
  }
}

TEST(FillTest, StartRoundsHalvesToEven) {
  Display display = display_in_mode(12);
  FillQueue queue;
  // (2, 4) is walled in on its own; (3, 4) or (2, 3) would be walls, (3, 3) the open screen.
  draw_rows(display, 1, 3, {".#.", "#.#", ".#."});
  paint_area(display, queue, 2.5f, 3.5f, 1);
  EXPECT_EQ(count_of(display, 1), 5);
  EXPECT_EQ(display.pixel(2, 4), 1);

  // -0.5 rounds to 0, which is on the screen.
  paint_area(display, queue, 10, -0.5f, 2);
  EXPECT_EQ(display.pixel(10, 0), 2);
}

TEST(FillTest, StartOnTheBorderColourPaintsNothing) {
  Display display = display_in_mode(12);
  FillQueue queue;
  const auto version = display.version();
  paint_area(display, queue, 320, 240, 100, 0);  // black screen, border 0
  EXPECT_EQ(display.version(), version);
  EXPECT_EQ(count_of(display, 0), 640 * 480);
}

TEST(FillTest, DefaultBorderIsThePaintSoTheFillPassesOverOtherColours) {
  Display display = display_in_mode(12);
  FillQueue queue;
  draw_circle(display, 320, 240, 50, 15);
  paint_area(display, queue, 320, 240, 4);
  EXPECT_EQ(count_of(display, 4), 640 * 480);
}

TEST(FillTest, ModeTwoRadiusOneLeavesNothingToFill) {
  Display display = display_in_mode(2);
  FillQueue queue;
  draw_circle(display, 100, 100, 1);
  paint_area(display, queue, 100, 100);
  EXPECT_EQ(pixels_of(display, 1), (PixelSet{{99, 100}, {100, 100}, {101, 100}}));
}

TEST(FillTest, ModeTwoPaintNineFillsWithAttributeOne) {
  Display with_nine = display_in_mode(2);
  Display with_default = display_in_mode(2);
  FillQueue queue;
  for (Display* d : {&with_nine, &with_default}) draw_circle(*d, 300, 100, 40);
  paint_area(with_nine, queue, 300, 100, 9);
  paint_area(with_default, queue, 300, 100);
  EXPECT_EQ(with_nine.pixels().size(), with_default.pixels().size());
  EXPECT_TRUE(std::equal(with_nine.pixels().begin(), with_nine.pixels().end(),
                         with_default.pixels().begin()));
  EXPECT_GT(count_of(with_nine, 1), 40 * 2 * 16);
}

TEST(FillTest, ModeTwoCircleCutByTheBottomEdgeFillsDownToIt) {
  Display clipped = display_in_mode(2);
  Display open = display_in_mode(2);
  FillQueue queue;
  draw_circle(clipped, 300, 195, 15);
  paint_area(clipped, queue, 300, 195);
  draw_circle(open, 300, 100, 15);
  paint_area(open, queue, 300, 100);

  PixelSet expected;
  for (auto [x, y] : pixels_of(open, 1)) {
    if (y + 95 <= 199) expected.insert({x, y + 95});
  }
  EXPECT_EQ(pixels_of(clipped, 1), expected);
  EXPECT_EQ(clipped.pixel(300, 199), 1);
  EXPECT_EQ(clipped.pixel(300, 189), 1);  // the top of the ellipse, 6 lines up
  EXPECT_EQ(clipped.pixel(300, 188), 0);
}

TEST(FillTest, ModeOneCircleInTheCornerFillsToTheRightAndBottomEdges) {
  Display display = display_in_mode(1);
  FillQueue queue;
  draw_circle(display, 318, 198, 10);
  paint_area(display, queue, 318, 198);
  // Per line from 190 to 199: the leftmost outline pixel; everything from it rightwards is 3.
  const int first[] = {315, 312, 311, 310, 309, 309, 308, 308, 308, 308};
  PixelSet expected;
  for (int y = 190; y <= 199; ++y) {
    for (int x = first[y - 190]; x < 320; ++x) expected.insert({x, y});
  }
  EXPECT_EQ(pixels_of(display, 3), expected);
}

TEST(FillTest, ScreenEdgesAndFullLengthLinesBoundTheFill) {
  Display display = display_in_mode(12);
  FillQueue queue;
  auto pixels = display.mutable_pixels();
  for (int x = 0; x < 640; ++x) pixels[100 * 640 + x] = 5;
  for (int y = 0; y < 480; ++y) pixels[y * 640 + 200] = 5;
  paint_area(display, queue, 300, 300, 5);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool painted = x >= 200 && y >= 100;
      const bool line = x == 200 || y == 100;
      ASSERT_EQ(display.pixel(x, y), painted || line ? 5 : 0) << x << "," << y;
    }
  }
}

// With paint == border every found run changes, so the fill paints exactly the 4-connected
// area of non-border pixels around the start, over any other colours.
std::vector<std::uint8_t> expected_fill(const Display& display, int x0, int y0,
                                        std::uint8_t paint) {
  std::vector<std::uint8_t> picture(display.pixels().begin(), display.pixels().end());
  const int width = display.width(), height = display.height();
  const auto at = [&](int x, int y) -> std::uint8_t& {
    return picture[static_cast<std::size_t>(y * width + x)];
  };
  if (at(x0, y0) == paint) return picture;
  std::vector<bool> seen(picture.size());
  std::deque<std::pair<int, int>> todo{{x0, y0}};
  seen[static_cast<std::size_t>(y0 * width + x0)] = true;
  while (!todo.empty()) {
    auto [x, y] = todo.front();
    todo.pop_front();
    const std::pair<int, int> neighbours[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (auto [nx, ny] : neighbours) {
      if (nx < 0 || ny < 0 || nx >= width || ny >= height || at(nx, ny) == paint) continue;
      const auto index = static_cast<std::size_t>(ny * width + nx);
      if (!seen[index]) seen[index] = true, todo.push_back({nx, ny});
    }
    at(x, y) = paint;
  }
  return picture;
}

TEST(FillTest, DefaultFillPaintsExactlyTheConnectedArea) {
  std::uint32_t state = 12345;
  const auto next = [&state](int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
  };
  for (int mode : {1, 2, 12}) {
    Display display = display_in_mode(mode);
    FillQueue queue;
    const int colours = display.max_attribute() + 1;
    for (int round = 0; round < 60; ++round) {
      const int colour = 1 + next(colours - 1);
      draw_circle(display, static_cast<float>(next(display.width())),
                  static_cast<float>(next(display.height())), static_cast<float>(3 + next(120)),
                  colour);
      if (round % 3 != 2) continue;
      const int x = next(display.width()), y = next(display.height());
      const std::uint8_t paint = static_cast<std::uint8_t>(next(colours));
      const std::vector<std::uint8_t> expected = expected_fill(display, x, y, paint);
      paint_area(display, queue, static_cast<float>(x), static_cast<float>(y), paint);
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(), display.pixels().begin()))
          << "mode " << mode << " round " << round;
    }
  }
}

TEST(FillTest, AllPaintScreenStopsAfterTheLinesNextToTheStart) {
  Display display = display_in_mode(12);
  FillQueue queue;
  fill_screen(display, 15);
  auto pixels = display.mutable_pixels();
  pixels[240 * 640 + 10] = 7;   // on the start line: painted with the start run
  pixels[238 * 640 + 100] = 7;  // two lines up: never reached
  pixels[242 * 640 + 500] = 7;  // two lines down: never reached
  paint_area(display, queue, 320, 240, 15, 1);
  EXPECT_EQ(display.pixel(10, 240), 15);
  EXPECT_EQ(display.pixel(100, 238), 7);
  EXPECT_EQ(display.pixel(500, 242), 7);
  EXPECT_EQ(count_of(display, 15), 640 * 480 - 2);
  EXPECT_EQ(queue.high_water(), 1u);  // only the start run's downward search ever waited
}

// Small walled shapes ('#' = border 1, 'W' = paint 15, '.' = black) filled with paint 15,
// border 1, where pixels already of the paint colour decide how far the fill gets.
struct Shape {
  const char* name;
  std::vector<std::string> before;
  int start_x, start_y;  // inside the shape
  std::vector<std::string> after;
};

class FillShapeTest : public testing::TestWithParam<Shape> {};

TEST_P(FillShapeTest, PaintsWhatTheRunRulesReach) {
  const Shape& s = GetParam();
  Display display = display_in_mode(12);
  FillQueue queue;
  draw_rows(display, 100, 100, s.before);
  paint_area(display, queue, static_cast<float>(100 + s.start_x),
             static_cast<float>(100 + s.start_y), 15, 1);
  EXPECT_EQ(read_rows(display, 100, 100, static_cast<int>(s.before[0].size()),
                      static_cast<int>(s.before.size())),
            s.after);
  EXPECT_EQ(count_of(display, 0) + count_of(display, 1) + count_of(display, 15), 640 * 480);
}

INSTANTIATE_TEST_SUITE_P(
    RunRules, FillShapeTest,
    testing::Values(
        // Every non-border pixel takes the paint, whatever its colour.
        Shape{"OverOtherColours",
              {"#######", "#.7.7.#", "#7.7.7#", "#######"},
              1,
              1,
              {"#######", "#WWWWW#", "#WWWWW#", "#######"}},
        // The run above the start had the paint colour already: the fill stops there.
        Shape{"UnchangedRunStops",
              {"#####", "#...#", "#WWW#", "#...#", "#####"},
              2,
              3,
              {"#####", "#...#", "#WWW#", "#WWW#", "#####"}},
        // The run above sticks out three pixels each way, all already painted. The left
        // part is not searched back (nothing in it changed), so the pocket under it stays
        // black; the right part always is, so its pocket is painted.
        Shape{"StickOutUpward",
              {"###########", "#WWW...WWW#", "#.##...##.#", "###########"},
              5,
              2,
              {"###########", "#WWWWWWWWW#", "#.##WWW##W#", "###########"}},
        // The same upside down: found by the start run's queued downward search.
        Shape{"StickOutDownward",
              {"###########", "#.##...##.#", "#WWW...WWW#", "###########"},
              5,
              1,
              {"###########", "#.##WWW##W#", "#WWWWWWWWW#", "###########"}},
        // Nothing in the run above changes, so it is not searched onward, yet its right part
        // is still searched back and the pocket under it painted.
        Shape{"RightPartSearchedEvenUnchanged",
              {"#########", "#WWWWWWW#", "##...##.#", "#########"},
              3,
              2,
              {"#########", "#WWWWWWW#", "##WWW##W#", "#########"}},
        // The left part [1, 3] changes only at its last pixel, the one beyond the start
        // run's end: that is enough to search it back and reach the pocket.
        Shape{"LeftPartChangedNextToTheEnd",
              {"#######", "#WW...#", "#.##..#", "#######"},
              4,
              2,
              {"#######", "#WWWWW#", "#W##WW#", "#######"}}),
    [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST(FillTest, QueueOverflowIsOutOfMemory) {
  Display display = display_in_mode(12);
  FillQueue tiny(1);  // the start run's downward search and one more do not fit
  try {
    paint_area(display, tiny, 320, 240);
    ADD_FAILURE() << "no failure";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code, ErrorCode::OutOfMemory);
    EXPECT_EQ(failure.site, Site::PaintArea);
  }

  Display again = display_in_mode(12);
  FillQueue two(2);
  paint_area(again, two, 320, 240);
  EXPECT_EQ(count_of(again, 15), 640 * 480);
  EXPECT_EQ(two.high_water(), 2u);

  // From the top line the upward search is skipped, so one place is enough.
  Display top = display_in_mode(12);
  paint_area(top, tiny, 320, 0);
  EXPECT_EQ(count_of(top, 15), 640 * 480);
}

TEST(FillTest, QueueFitsAFullScreenFillAroundManyCircles) {
  Display display = display_in_mode(12);
  FillQueue queue;
  for (int i = 0; i < 60; ++i) {
    draw_circle(display, static_cast<float>(20 + (i * 97) % 600),
                static_cast<float>(20 + (i * 61) % 440), static_cast<float>(5 + (i * 13) % 90), 15);
  }
  EXPECT_NO_THROW(paint_area(display, queue, 0, 0, 4, 15));
  EXPECT_LT(queue.high_water(), FillQueue::kCapacity / 16);
}

}  // namespace
}  // namespace vornak
