// The four numbers the ball is drawn from.
#pragma once

namespace vornak {

struct BallStyle {
  float outer_color = 0;
  float inner_size = 0;
  float outer_size = 0;
  float inner_color = 0;
  friend bool operator==(const BallStyle&, const BallStyle&) = default;
};

// A dark ring of radius 175 around a white disc of radius 65.
inline constexpr BallStyle kClassicBallStyle{0, 65, 175, 15};

}  // namespace vornak
