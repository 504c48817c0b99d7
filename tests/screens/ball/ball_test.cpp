// Drawing the ball: the classic picture to the pixel, redraws, the failures of bad styles,
// and the custom ball's outlines.
#include "screens/ball/ball.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <string>

#include "runtime/run_failure.h"
#include "runtime/screen/drawing.h"
#include "screens/ball/ball_screens.h"
#include "screens/frame_screens.h"
#include "support/picture_compare.h"
#include "support/screen_rig.h"

namespace vornak {
namespace {

using test::ScreenRig;
using test::kReturned;
using test::run_screen;

constexpr int kCentreX = 330, kCentreY = 200;

// The cells of the figure eight, as rows of columns 40 to 44.
constexpr std::array<std::string_view, 5> kEight = {"XXXXX", "X...X", ".XXX.", "X...X", "XXXXX"};

bool in_eight(int x, int y) {
  const int column = x / 8 + 1, row = y / 16 + 1;
  if (row < 11 || row > 15 || column < 40 || column > 44) return false;
  return kEight[static_cast<std::size_t>(row - 11)][static_cast<std::size_t>(column - 40)] == 'X';
}

double distance(int x, int y) {
  return std::hypot(x - kCentreX, y - kCentreY);
}

// The classic ball as it is drawn coming from the main menu (mode 2).
Shot classic_picture() {
  ScreenRig rig;
  rig.display().set_screen_mode(2);
  rig.state.ball_style = kClassicBallStyle;
  draw_ball_picture(rig.state, BallOutlines::DrawingColour);
  return rig.picture();
}

TEST(ClassicBall, MatchesTheFixtureToThePixel) {
  EXPECT_TRUE(test::matches_fixture(classic_picture(), "ball_classic.png"));
}

// What the fixture shows, checked against the description of the ball rather than the
// drawing code: a white ring of radius 175, a white disc of radius 65, seventeen dark blocks.
TEST(ClassicBall, IsAWhiteRingAndDiscWithADarkFigureEight) {
  const Shot shot = classic_picture();
  ASSERT_EQ(shot.mode, 12);
  EXPECT_EQ(shot.colours[0], (Rgb6{1, 0, 0})) << "attribute 0 is practically black";
  EXPECT_EQ(shot.colours[15], (Rgb6{63, 63, 63}));
  EXPECT_EQ(shot.colours[1], (Rgb6{0, 0, 42})) << "the rest of the palette is standard";

  int min_x = 640, max_x = -1, min_y = 480, max_y = -1;
  std::string problems;
  int problem_count = 0;
  auto report = [&](int x, int y, const char* what) {
    if (++problem_count <= 10) {
      problems += "(" + std::to_string(x) + "," + std::to_string(y) + ") " + what + "; ";
    }
  };
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const std::uint8_t a = shot.at(x, y);
      const double d = distance(x, y);
      if (a != 0 && a != 15) report(x, y, "neither 0 nor 15");
      if (in_eight(x, y)) {
        if (a != 0) report(x, y, "a block of the eight is not dark");
        continue;
      }
      if (d <= 64) {
        if (a != 15) report(x, y, "inside the disc but not white");
      } else if (d >= 66.5 && d <= 174) {
        if (a != 0) report(x, y, "in the ring but not dark");
      } else if (d >= 176 && a != 0) {
        report(x, y, "outside the ball but not dark");
      } else if (d > 66.5 && a == 15) {
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
    }
  }
  EXPECT_EQ(problem_count, 0) << problems;
  EXPECT_EQ(min_x, 155);
  EXPECT_EQ(max_x, 505);
  EXPECT_EQ(min_y, 25);
  EXPECT_EQ(max_y, 375);
  // The eight's blocks cover x 312 to 351 and y 160 to 239; the cells between them are white.
  for (int row = 11; row <= 15; ++row) {
    for (int column = 40; column <= 44; ++column) {
      const int x = 8 * (column - 1) + 4, y = 16 * (row - 1) + 8;
      EXPECT_EQ(shot.at(x, y), in_eight(x, y) ? 0 : 15) << "row " << row << " column " << column;
    }
  }
  // The ring is closed: every direction meets the white outline.
  for (int step = 0; step < 3600; ++step) {
    const double angle = step * std::numbers::pi / 1800;
    const int x = static_cast<int>(std::lround(kCentreX + 175 * std::cos(angle)));
    const int y = static_cast<int>(std::lround(kCentreY + 175 * std::sin(angle)));
    bool near = false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) near = near || shot.at(x + dx, y + dy) == 15;
    }
    ASSERT_TRUE(near) << "no outline near (" << x << ", " << y << ")";
  }
}

TEST(ClassicBall, SetsTheClassicStyleOverACustomOne) {
  ScreenRig rig("why\nN");
  rig.state.ball_style = BallStyle{4, 10, 300, 14};
  EXPECT_EQ(run_screen([&] { ClassicBall(rig.state); }), kReturned);
  EXPECT_EQ(rig.state.ball_style, kClassicBallStyle);
}

TEST(DrawBall, StartsFromAClearedScreenAndKeepsAChangedPaletteInMode12) {
  ScreenRig rig;
  Display& display = rig.display();
  display.set_screen_mode(12);
  draw_circle(rig.console(), 100, 100, 50, 4);
  display.locate(28, 1);
  display.print_text("left over", true);
  set_palette(rig.console(), 5, 63);
  rig.state.ball_style = kClassicBallStyle;
  draw_ball_picture(rig.state, BallOutlines::DrawingColour);

  Shot expected = classic_picture();
  expected.colours[5] = Rgb6{63, 0, 0};
  EXPECT_TRUE(test::shots_equal(expected, rig.picture()));
  EXPECT_EQ(display.foreground(), 0);
}

TEST(DrawBall, AnswerYRedrawsTheSamePictureAndNReturnsOnce) {
  ScreenRig rig("first\nY\nsecond\ny\nthird\nN");
  rig.display().set_screen_mode(2);
  LoadClassicAnswers(rig.state);
  EXPECT_EQ(run_screen([&] { ClassicBall(rig.state); }), kReturned);
  const auto& shots = rig.sim.shots();
  ASSERT_EQ(shots.size(), 6u);
  // Each first prompt stands on the same fresh picture.
  EXPECT_TRUE(test::shots_equal(shots[0], shots[2]));
  EXPECT_TRUE(test::shots_equal(shots[0], shots[4]));
  EXPECT_EQ(rig.sim.script_lines_left(), 0u);
}

TEST(DrawBall, PausesOneSecondBeforeTheQuestion) {
  ScreenRig rig("q\nN");
  rig.display().set_screen_mode(2);
  const Cycles start = rig.sim.now();
  ClassicBall(rig.state);
  ASSERT_FALSE(rig.sim.transcript().empty());
  // 18 ticks of the system clock, counted from the next tick: 17 to 18 ticks.
  const Cycles first_prompt_tick = std::stoll(rig.sim.transcript()[0]) * kSoundTickCycles;
  EXPECT_GE(first_prompt_tick - start, 17 * kClockTickCycles);
  EXPECT_LE(first_prompt_tick - start, 18 * kClockTickCycles);
}

TEST(DrawBall, AStyleOfZerosShowsABlankScreen) {
  for (const BallOutlines outlines : {BallOutlines::DrawingColour, BallOutlines::StyleColours}) {
    ScreenRig rig;
    rig.display().set_screen_mode(2);
    draw_ball_picture(rig.state, outlines);
    const Shot shot = rig.picture();
    int lit = 0;
    for (const std::uint8_t a : shot.pixels) lit += a != 0;
    EXPECT_EQ(lit, 0);
  }
}

struct BadStyle {
  const char* name;
  BallStyle style;
  ErrorCode code;
};

void PrintTo(const BadStyle& c, std::ostream* out) {
  *out << c.name;
}

class DrawBallFailure : public ::testing::TestWithParam<BadStyle> {};

TEST_P(DrawBallFailure, RaisesAtTheFirstBadStep) {
  for (const BallOutlines outlines : {BallOutlines::DrawingColour, BallOutlines::StyleColours}) {
    ScreenRig rig;
    rig.display().set_screen_mode(2);
    rig.state.ball_style = GetParam().style;
    try {
      draw_ball_picture(rig.state, outlines);
      ADD_FAILURE() << "no failure";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.code, GetParam().code) << failure.message();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, DrawBallFailure,
    ::testing::Values(
        BadStyle{"NegativeOuterSize", {0, 65, -1, 15}, ErrorCode::IllegalFunctionCall},
        BadStyle{"HugeOuterSize", {0, 65, 32767.5f, 15}, ErrorCode::Overflow},
        BadStyle{"NegativeInnerSize", {0, -0.5f, 175, 15}, ErrorCode::IllegalFunctionCall},
        BadStyle{"HugeInnerSize", {0, 40000, 175, 15}, ErrorCode::Overflow},
        BadStyle{"HugeInnerColour", {0, 65, 175, 32768}, ErrorCode::Overflow},
        BadStyle{"HugeOuterColour", {-32769, 65, 175, 15}, ErrorCode::Overflow},
        // The sizes are drawn before the colours are rounded.
        BadStyle{"SizeBeforeColour", {1e9f, 65, -1, 1e9f}, ErrorCode::IllegalFunctionCall}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CustomOutlineColour, IsTheOuterColourThenTheInnerThenWhite) {
  EXPECT_EQ(custom_outline_colour(4, 14), 4);
  EXPECT_EQ(custom_outline_colour(4, 4), 4);
  EXPECT_EQ(custom_outline_colour(4, 0), 4);
  EXPECT_EQ(custom_outline_colour(0, 14), 14);
  EXPECT_EQ(custom_outline_colour(0, 0), 15);
}

// The custom ball, drawn as from the custom menu (mode 12, drawing colour 10).
Shot custom_picture(const BallStyle& style, int foreground = 10) {
  ScreenRig rig;
  rig.display().set_screen_mode(12);
  rig.display().set_color(foreground);
  rig.state.ball_style = style;
  draw_ball_picture(rig.state, BallOutlines::StyleColours);
  return rig.picture();
}

TEST(CustomBall, WithTheClassicStyleIsTheClassicBall) {
  EXPECT_TRUE(test::matches_fixture(custom_picture(kClassicBallStyle), "ball_classic.png"));
}

struct CustomCase {
  const char* name;
  BallStyle style;
  int disc, ring, outside;  // attributes expected inside the inner circle, between, beyond
};

void PrintTo(const CustomCase& c, std::ostream* out) {
  *out << c.name;
}

class CustomBallColours : public ::testing::TestWithParam<CustomCase> {};

// The pixel `d` to the left of the centre; from 20 on it is clear of the figure eight.
std::uint8_t at_distance(const Shot& shot, double d) {
  return shot.at(kCentreX - static_cast<int>(std::lround(d)), kCentreY);
}

TEST_P(CustomBallColours, ShowsTheChosenColoursAsABall) {
  const CustomCase& c = GetParam();
  for (const int foreground : {10, 15}) {
    const Shot shot = custom_picture(c.style, foreground);
    const double inner = std::min(c.style.inner_size, c.style.outer_size);
    const double outer = std::max(c.style.inner_size, c.style.outer_size);
    EXPECT_EQ(at_distance(shot, inner / 2 + 20), c.disc) << "inside the inner circle";
    EXPECT_EQ(at_distance(shot, (inner + outer) / 2), c.ring) << "between the circles";
    if (outer + 3 <= kCentreX) {
      EXPECT_EQ(at_distance(shot, outer + 3), c.outside) << "beyond the ball";
    }
    // Whatever the colours, the circles stand out: never a screen of one colour.
    std::uint32_t attributes = 0;
    for (const std::uint8_t a : shot.pixels) attributes |= 1u << a;
    EXPECT_GE(std::popcount(attributes), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, CustomBallColours,
                         ::testing::Values(
                             // Outer radius past 200: the outer fill starts between the circles.
                             CustomCase{"RedRingYellowDisc", {4, 50, 300, 14}, 14, 4, 0},
                             CustomCase{"EqualColours", {9, 50, 300, 9}, 9, 9, 0},
                             CustomCase{"BlackRing", {0, 50, 300, 14}, 14, 0, 0},
                             CustomCase{"BlackDisc", {4, 50, 300, 0}, 0, 4, 0},
                             CustomCase{"BothBlack", {0, 50, 300, 0}, 0, 0, 0},
                             CustomCase{"ColourNumbersAreMapped", {260, 50, 300, 100}, 15, 4, 0},
                             CustomCase{"InnerLargerThanOuter", {4, 300, 50, 14}, 14, 4, 0},
                             // Outer radius below 200: the outer fill starts beyond the ball, which
                             // keeps a dark ring between its colour and the disc.
                             CustomCase{"SmallBall", {4, 65, 175, 14}, 14, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CustomBall, BothBlackStillShowsWhiteOutlines) {
  const Shot shot = custom_picture(BallStyle{0, 50, 300, 0});
  EXPECT_EQ(at_distance(shot, 300), 15) << "outer outline";
  EXPECT_EQ(at_distance(shot, 50), 15) << "inner outline";
}

TEST(CustomBall, TheDefaultColourPaintsInTheDrawingColour) {
  // Colour -1 is the default paint colour: the drawing colour at the time.
  const Shot shot = custom_picture(BallStyle{4, 50, 300, -1}, 10);
  EXPECT_EQ(at_distance(shot, 30), 10);
  EXPECT_EQ(at_distance(shot, 150), 4);
}

}  // namespace
}  // namespace vornak
