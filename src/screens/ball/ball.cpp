#include "screens/ball/ball.h"

#include <array>
#include <cmath>

#include "runtime/numbers/rounding.h"
#include "runtime/screen/drawing.h"
#include "runtime/timing.h"
#include "screens/ball/ball_screens.h"

namespace vornak {

namespace {

constexpr float kCentreX = 330;
constexpr float kCentreY = 200;
// The outer fill starts below the centre: outside the classic ball, inside a ball whose
// outer radius passes 200.
constexpr float kOuterFillY = 400;
// Attribute 0 shown as red 1: practically black, and distinct from the standard black.
constexpr std::int32_t kNearBlack = 1;
constexpr int kWhite = 15;

struct Cell {
  int row, column;
};

// The figure eight over the centre, in the order the blocks appear.
constexpr std::array<Cell, 17> kFigureEight = {{
    {13, 42},
    {13, 43},
    {13, 41},
    {12, 44},
    {11, 42},
    {12, 40},
    {14, 44},
    {14, 40},
    {15, 42},
    {15, 43},
    {15, 41},
    {15, 44},
    {15, 40},
    {11, 40},
    {11, 41},
    {11, 44},
    {11, 43},
}};

// The attribute a fill colour paints in; -1 is the drawing colour. A colour beyond 16 bits
// fails at its own fill, after the circles, so here it just counts as black.
std::uint8_t paint_attribute(const Display& display, float colour) {
  const float whole = std::nearbyint(colour);
  if (!(whole >= -32768.0f && whole <= 32767.0f)) return 0;
  const int number = static_cast<int>(whole);
  if (number == -1) return display.foreground();
  return map_colour(display, number & 0xFF);
}

void draw_circles_and_fills(Console& console, const BallStyle& style, BallOutlines outlines) {
  if (outlines == BallOutlines::DrawingColour) {
    draw_circle(console, kCentreX, kCentreY, style.outer_size);
    draw_circle(console, kCentreX, kCentreY, style.inner_size);
    paint_area(console, kCentreX, kCentreY, round_integer(style.inner_color));
    paint_area(console, kCentreX, kOuterFillY, round_integer(style.outer_color));
    return;
  }
  const int outline = custom_outline_colour(paint_attribute(console.display, style.outer_color),
                                            paint_attribute(console.display, style.inner_color));
  draw_circle(console, kCentreX, kCentreY, style.outer_size, outline);
  draw_circle(console, kCentreX, kCentreY, style.inner_size, outline);
  paint_area(console, kCentreX, kCentreY, round_integer(style.inner_color), outline);
  paint_area(console, kCentreX, kOuterFillY, round_integer(style.outer_color), outline);
}

}  // namespace

std::uint8_t custom_outline_colour(std::uint8_t outer_attribute, std::uint8_t inner_attribute) {
  if (outer_attribute != 0) return outer_attribute;
  if (inner_attribute != 0) return inner_attribute;
  return kWhite;
}

void draw_ball_picture(ProgramState& state, BallOutlines outlines) {
  Console& console = state.console;
  Display& display = console.display;

  display.clear_screen();
  // Already in mode 12 (a redraw, the custom menu) this keeps the drawing colour and the
  // palette as they are.
  display.set_screen_mode(12);
  draw_circles_and_fills(console, state.ball_style, outlines);
  set_palette(console, 0, kNearBlack);
  display.set_color(0);
  // Text in colour 0 blanks whole cells: each asterisk becomes a dark block.
  for (const Cell& cell : kFigureEight) {
    display.locate(cell.row, cell.column);
    display.print_text("*", true);
  }
}

void DrawBall(ProgramState& state, BallOutlines outlines) {
  ScreenScope screen(state.current_screen, ScreenId::DrawBall);
  do {
    draw_ball_picture(state, outlines);
    sleep_seconds(state.console, 1);
  } while (AskLoop(state));
}

void DrawBall(ProgramState& state) {
  DrawBall(state, BallOutlines::DrawingColour);
}

void ClassicBall(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::ClassicBall);
  state.ball_style = kClassicBallStyle;
  DrawBall(state);
}

}  // namespace vornak
