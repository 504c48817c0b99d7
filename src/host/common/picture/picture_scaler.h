// Scales the picture (ARGB pixels) to its place in the window, a part at a time.
//
// Sharp weighs each window pixel by how much of each picture pixel it covers (an area, or
// box, filter). At a whole factor that is a plain block of pixels; between whole factors a
// picture pixel is a block of whole window pixels with at most one blended pixel at each
// edge, and every picture pixel gets exactly the same weight, so strokes stay even and crisp.
// It is what scaling by the largest whole factor and then smoothly to the final size gives.
// Nearest shows the picture pixel under each window pixel's centre.
// Pure, so it is tested without a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/common/picture/picture.h"

namespace vornak {

enum class ScaleFilter : std::uint8_t { Area, Nearest };

// One axis: which picture pixels each window pixel shows, and with what weight (of 256).
class AxisSampling {
 public:
  AxisSampling() = default;
  AxisSampling(int source, int shown, ScaleFilter filter);

  int source() const { return source_; }
  int shown() const { return shown_; }
  // Window pixel k shows picture pixels first(k) .. first(k) + count(k) - 1.
  int first(int k) const { return first_[k]; }
  int count(int k) const { return count_[k]; }
  // The weight of the j-th of them; the weights of a window pixel add up to 256.
  unsigned weight(int k, int j) const { return weights_[offset_[k] + j]; }
  // The window pixels [first, last) that show something of picture pixels [from, to).
  picture::Span shown_span(int from, int to) const;

 private:
  int source_ = 0, shown_ = 0;
  std::vector<int> first_;
  std::vector<std::uint16_t> count_;
  std::vector<int> offset_;
  std::vector<std::uint16_t> weights_;
  std::vector<int> shown_first_, shown_last_;  // per picture pixel
};

// A place to draw into: 32-bit ARGB pixels, `pitch` pixels from one row to the next, with
// `pixels` at the picture's top-left corner.
struct ScaleTarget {
  std::uint32_t* pixels = nullptr;
  std::ptrdiff_t pitch = 0;
};

class PictureScaler {
 public:
  // Prepares for a width x height picture shown at shown_width x shown_height; cheap when
  // nothing changed.
  void set_up(int width, int height, int shown_width, int shown_height, ScaleFilter filter);

  // The window pixels (relative to the picture's place) that show something of `area`.
  picture::Rect shown_area(picture::Rect area) const;

  // Draws every window pixel that shows something of `area` of `source` (width x height
  // ARGB pixels) into `target`; returns them, relative to the picture's place.
  picture::Rect draw(std::span<const std::uint32_t> source, picture::Rect area, ScaleTarget target);

 private:
  // Picture row y scaled across window columns [x0, x1) into `out` (indexed from x0).
  void scale_row(const std::uint32_t* row, int x0, int x1, std::uint32_t* out) const;
  const std::uint32_t* scaled_row(std::span<const std::uint32_t> source, int y, int x0, int x1);

  ScaleFilter filter_ = ScaleFilter::Area;
  AxisSampling columns_, rows_;
  // Two picture rows scaled across, kept while consecutive window rows blend them.
  struct CachedRow {
    int y = -1, x0 = 0, x1 = 0;
    std::vector<std::uint32_t> pixels;
  };
  CachedRow cache_[2];
  int next_slot_ = 0;
  std::vector<std::uint32_t> sums_;  // per channel, for window pixels of more than two rows
};

}  // namespace vornak
