#include "host/sdl/window_placement.h"

namespace vornak {

void WindowPlacement::observe(const Placement& now, std::int64_t ms) {
  if (full_screen_) return;
  if (settling_) {
    const bool arrived = target_.maximised
                             ? now.maximised
                             : !now.maximised && now.x == target_.x && now.y == target_.y &&
                                   now.width == target_.width && now.height == target_.height;
    if (!arrived && ms < settle_until_) return;  // a step on the way, not the user's doing
    settling_ = false;
  }
  if (!now.maximised) {
    normal_ = now;
    known_ = true;
  }
}

void WindowPlacement::enter(const Placement& now, std::int64_t ms) {
  if (full_screen_) return;
  observe(now, ms);
  if (!known_) {
    // Maximised from the start: its own size was never seen; come back maximised at least.
    normal_ = now;
    normal_.maximised = false;
    known_ = true;
  }
  maximised_ = now.maximised;
  full_screen_ = true;
  settling_ = false;
}

Placement WindowPlacement::leave(std::int64_t ms) {
  full_screen_ = false;
  target_ = normal_;
  target_.maximised = maximised_;
  settling_ = true;
  settle_until_ = ms + kSettleMilliseconds;
  return target_;
}

}  // namespace vornak
