// The picture as the page shows it: scaled to the view's own device pixels as the window's
// sharp mode scales it (whole multiples where they fit; elsewhere each picture pixel a block
// of whole pixels with at most one blended pixel at its edges, every pixel the same weight).
// The page owns one, fills its source with the canvas's pixels and draws what changed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/common/picture/picture.h"
#include "host/common/picture/picture_scaler.h"

namespace vornak {

class WebView {
 public:
  // The picture's RGBA pixels, width x height, for the page to fill; kept between draws.
  std::uint32_t* source(int width, int height);

  // Scales `area` of the source to a view of shown_width x shown_height pixels; returns the
  // view pixels it drew (all of them when the view's size changed).
  picture::Rect draw(picture::Rect area, int shown_width, int shown_height);

  // The view's shown_width x shown_height RGBA pixels.
  const std::uint32_t* pixels() const { return shown_.data(); }

  // The view pixels a cursor over `area` of the source, all in the colour `rgba`, changes
  // once scaled, as the view shows them with the cursor on and off: returns that part of
  // the view (empty when nothing is shown); cursor_pixels() holds it on, then off, row by
  // row. The source and the view are left as they were.
  picture::Rect cursor(picture::Rect area, std::uint32_t rgba, int shown_width, int shown_height);
  const std::uint32_t* cursor_pixels() const { return cursor_.data(); }

 private:
  int width_ = 0, height_ = 0;
  int shown_width_ = 0, shown_height_ = 0;
  std::vector<std::uint32_t> source_, shown_, cursor_, under_;
  PictureScaler scaler_;
};

}  // namespace vornak
