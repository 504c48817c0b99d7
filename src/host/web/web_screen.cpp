/*
 * Maps a frame's palette indices to canvas pixels and hands them to the page, with the cursor sent
 * separately. Each path remembers what it last sent. An equal request returns before any work.
 */
#include "host/web/web_screen.h"

#include <algorithm>
#include <array>

#include "host/common/cursor_blink.h"
#include "host/web/web_clock.h"
#include "host/web/web_page.h"

namespace vornak {

void WebScreen::show(const Frame& frame) {
  // Pixels and colours are not compared, so a change in either shows only if the frame's version
  // changes too.
  const Shown wanted{frame.mode, frame.width, frame.height, frame.version};
  if (wanted == state_) return;
  state_ = wanted;
  const std::size_t n = static_cast<std::size_t>(frame.width) * frame.height;
  mapped_.resize(n);
  std::array<std::uint32_t, 16> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = canvas_rgba(frame.colours[i]);
  const std::size_t count = std::min(n, frame.pixels.size());
  // The mask keeps the index inside the 16-entry table: 0x1F picks entry 15.
  for (std::size_t i = 0; i < count; ++i) mapped_[i] = table[frame.pixels[i] & 15];
  web_page::show_picture(mapped_, frame.width, frame.height, 0, 0, frame.width, frame.height);
}

void WebScreen::show_cursor(const WebCursor& cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  const picture::Rect& a = cursor.area;
  web_page::show_cursor(a.x, a.y, a.w, a.h, cursor.colour, milliseconds_from_cycles(cursor.since),
                        milliseconds_from_cycles(CursorBlink::kHalfPeriod));
}

}  // namespace vornak
