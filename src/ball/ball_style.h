// The four numbers the ball is drawn from.
#pragma once

namespace vornak {

struct BallStyle {
  float outer_color = 0;
  float inner_size = 0;
  float outer_size = 0;
  float inner_color = 0;
};

}  // namespace vornak
