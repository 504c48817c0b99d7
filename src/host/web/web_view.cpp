/*
 * Keeps the picture at its own size beside a scaled copy at the view's size, and redraws the part
 * of the copy that a changed area covers. The caller takes the buffer from source, fills it, then
 * calls draw. The cursor path borrows both buffers: it paints into the source, scales and copies
 * the result, then restores the source and scales again.
 */
#include "host/web/web_view.h"

#include <algorithm>

namespace vornak {

// A new size may move the buffer and resets it to opaque black, so the caller must take the
// pointer again and refill it.
std::uint32_t* WebView::source(int width, int height) {
  width = std::max(width, 0), height = std::max(height, 0);
  if (width != width_ || height != height_) {
    width_ = width, height_ = height;
    source_.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
    shown_width_ = shown_height_ = 0;  // the next draw draws everything
  }
  return source_.data();
}

picture::Rect WebView::draw(picture::Rect area, int shown_width, int shown_height) {
  if (width_ <= 0 || height_ <= 0 || shown_width <= 0 || shown_height <= 0) return {};
  if (shown_width != shown_width_ || shown_height != shown_height_) {
    shown_width_ = shown_width, shown_height_ = shown_height;
    shown_.assign(static_cast<std::size_t>(shown_width) * shown_height, 0xFF000000u);
    // A resized view starts out black, so the area asked for gives way to the whole picture.
    area = {0, 0, width_, height_};
  }
  scaler_.set_up(width_, height_, shown_width, shown_height, ScaleFilter::Area);
  // Clips to the picture: x -2 with w 5 gives x0 = 0 and x1 = 3, three columns.
  const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.w, width_), y1 = std::min(area.y + area.h, height_);
  if (x1 <= x0 || y1 <= y0) return {};
  return scaler_.draw(source_, {x0, y0, x1 - x0, y1 - y0}, {shown_.data(), shown_width});
}

picture::Rect WebView::cursor(picture::Rect area, std::uint32_t rgba, int shown_width,
                              int shown_height) {
  const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.w, width_), y1 = std::min(area.y + area.h, height_);
  if (x1 <= x0 || y1 <= y0) return {};
  const picture::Rect clipped{x0, y0, x1 - x0, y1 - y0};
  // Without this, the draw of the clipped area would meet a new size, redraw everything and return
  // the whole view as the cursor's part.
  if (shown_width != shown_width_ || shown_height != shown_height_) {
    draw({0, 0, width_, height_}, shown_width, shown_height);  // the view at its new size
  }
  // What lies under the cursor, then the cursor drawn over it and scaled.
  under_.clear();
  for (int y = y0; y < y1; ++y) {
    const auto row = source_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    under_.insert(under_.end(), row + x0, row + x1);
    std::fill(row + x0, row + x1, rgba);
  }
  const picture::Rect shown = draw(clipped, shown_width, shown_height);
  const auto copy_shown = [&] {
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
      const auto row = shown_.begin() + static_cast<std::ptrdiff_t>(y) * shown_width_;
      cursor_.insert(cursor_.end(), row + shown.x, row + shown.x + shown.w);
    }
  };
  // Both copies share one buffer, so the pixels with the cursor off start shown.w * shown.h after
  // those with it on.
  cursor_.clear();
  copy_shown();
  // The source as it was, and its view again.
  auto kept = under_.begin();
  for (int y = y0; y < y1; ++y, kept += x1 - x0) {
    std::copy(kept, kept + (x1 - x0),
              source_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0);
  }
  draw(clipped, shown_width, shown_height);
  copy_shown();
  return shown;
}

}  // namespace vornak
