// The editing cursor's blink: on for 0.27 s, off for 0.27 s, from the moment it last moved
// or the picture last changed, as a hardware cursor blinks.
#pragma once

#include "port/host.h"

namespace vornak {

class CursorBlink {
 public:
  static constexpr Cycles kHalfPeriod = kTimerHz * 27 / 100;

  // Whether the frame's cursor shows at time t (none never shows).
  bool visible(const Frame& frame, Cycles t) {
    const CursorOverlay& c = frame.cursor;
    if (c.shape == CursorShape::None) return false;
    if (c.shape != cursor_.shape || c.x != cursor_.x || c.y != cursor_.y ||
        frame.version != version_) {
      cursor_ = c;
      version_ = frame.version;
      start_ = t;
    }
    return ((t - start_) / kHalfPeriod) % 2 == 0;
  }

  // When the cursor next turns on or off, after visible() was asked at t.
  Cycles next_change(const Frame& frame, Cycles t) const {
    if (frame.cursor.shape == CursorShape::None) return kForever;
    return start_ + ((t - start_) / kHalfPeriod + 1) * kHalfPeriod;
  }

  // When the blink last began (the cursor on), as of the last visible().
  Cycles since() const { return start_; }

 private:
  Cycles start_ = 0;
  CursorOverlay cursor_{};
  std::uint64_t version_ = 0;
};

}  // namespace vornak
