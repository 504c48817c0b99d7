// Checks on the custom ball's numbers: a value the ball could not be drawn with is
// refused where it is typed.
#pragma once

namespace vornak {

// A radius the circle can be drawn with: not negative, and not above 32767 once rounded.
bool drawable_size(float size);
// A colour that rounds to a 16-bit number.
bool drawable_colour(float colour);

}  // namespace vornak
