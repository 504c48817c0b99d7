#include "host/web/web_view.h"

#include <algorithm>

namespace vornak {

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
    area = {0, 0, width_, height_};
  }
  scaler_.set_up(width_, height_, shown_width, shown_height, ScaleFilter::Area);
  const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.w, width_), y1 = std::min(area.y + area.h, height_);
  if (x1 <= x0 || y1 <= y0) return {};
  return scaler_.draw(source_, {x0, y0, x1 - x0, y1 - y0}, {shown_.data(), shown_width});
}

}  // namespace vornak
