// Remembers where the window was, so that leaving full screen brings back exactly the size,
// the position and the maximised state from before, whatever the window manager (or the lack
// of one) did in between. Pure, so it is tested without a display.
#pragma once

#include <cstdint>

namespace vornak {

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  bool maximised = false;
  friend bool operator==(const Placement&, const Placement&) = default;
};

class WindowPlacement {
 public:
  // How long after leaving full screen the window may pass through other placements (the
  // window manager's and SDL's own steps) before it settles where it is sent.
  static constexpr std::int64_t kSettleMilliseconds = 1500;

  // The window is where `now` says, at `ms` milliseconds; outside full screen, not maximised
  // and not on its way back, that is its normal placement.
  void observe(const Placement& now, std::int64_t ms);
  // Going to full screen from `now`.
  void enter(const Placement& now, std::int64_t ms);
  // Leaving full screen: where the window goes back to (its normal size and position, and
  // maximised again if it was).
  Placement leave(std::int64_t ms);

  bool full_screen() const { return full_screen_; }
  // The normal placement: the window's own size when neither maximised nor full screen.
  const Placement& normal() const { return normal_; }
  // True while the window is on its way back from full screen.
  bool settling(std::int64_t ms) const { return settling_ && ms < settle_until_; }

 private:
  Placement normal_{};
  bool known_ = false;      // normal_ has been seen
  bool maximised_ = false;  // the window was maximised when it went to full screen
  bool full_screen_ = false;
  bool settling_ = false;
  Placement target_{};
  std::int64_t settle_until_ = 0;
};

}  // namespace vornak
