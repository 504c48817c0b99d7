// Drawing the fortune ball: two circles around (330, 200), two fills and a figure eight
// of dark asterisk blocks, then the questions.
#pragma once

#include <cstdint>

#include "program/program_state.h"

namespace vornak {

// The colours the circles and the fills' borders take.
enum class BallOutlines : std::uint8_t {
  // Both circles in the drawing colour, each fill bounded by its own paint colour: the
  // classic ball, and every ball not asked for from the custom menu.
  DrawingColour,
  // The custom ball: both circles and both fill borders in one colour chosen from the
  // style (custom_outline_colour), so each fill stays inside the circles around it.
  StyleColours,
};

// Draws the ball from the current style and runs AskLoop, drawing again for as long as
// the user wants to ask again. Returns once the user is done.
void DrawBall(ProgramState& state, BallOutlines outlines);

// The picture alone, up to the dark blocks of the figure eight (no pause, no questions).
void draw_ball_picture(ProgramState& state, BallOutlines outlines);

// The one colour of the custom ball's outlines and fill borders, from the attributes the
// outer and inner fills paint in: the outer colour, or the inner one when the outer is
// black, or white when both are. It is never 0, so a fill that starts on the black screen
// is always held by the circles; the classic style gives white, as the classic ball has.
std::uint8_t custom_outline_colour(std::uint8_t outer_attribute, std::uint8_t inner_attribute);

}  // namespace vornak
