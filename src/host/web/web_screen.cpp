#include "host/web/web_screen.h"

#include <algorithm>
#include <array>

#include "host/web/web_page.h"

namespace vornak {

void WebScreen::show(const Frame& frame, bool cursor_visible) {
  Shown wanted{frame.mode, frame.width, frame.height, frame.version, {}, 0};
  if (cursor_visible) {
    wanted.cursor = sdl_picture::cursor_rectangle(frame.cursor, frame.width, frame.height);
    wanted.cursor_colour = canvas_rgba(frame.colours[frame.cursor.attribute & 15]);
  }
  if (wanted == state_) return;
  const Shown before = state_;
  state_ = wanted;

  const bool picture_changed = wanted.mode != before.mode || wanted.width != before.width ||
                               wanted.height != before.height || wanted.version != before.version;
  if (picture_changed) {
    const std::size_t n = static_cast<std::size_t>(frame.width) * frame.height;
    mapped_.resize(n);
    std::array<std::uint32_t, 16> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = canvas_rgba(frame.colours[i]);
    const std::size_t count = std::min(n, frame.pixels.size());
    for (std::size_t i = 0; i < count; ++i) mapped_[i] = table[frame.pixels[i] & 15];
    shown_ = mapped_;
    put({0, 0, frame.width, frame.height});
    return;
  }
  // A blink: the cursor's cell once; a move: the old cell and the new.
  put(before.cursor);
  if (wanted.cursor != before.cursor) put(wanted.cursor);
}

void WebScreen::put(sdl_picture::Rect area) {
  if (area.w <= 0 || area.h <= 0) return;
  const int width = state_.width;
  const sdl_picture::Rect& c = state_.cursor;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const bool in_cursor = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
      shown_[i] = in_cursor ? state_.cursor_colour : mapped_[i];
    }
  }
  web_page::show_picture(shown_, width, state_.height, area.x, area.y, area.w, area.h);
}

}  // namespace vornak
