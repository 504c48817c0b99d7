/*
 * Resizes a picture in two passes: each source row is scaled across, then the scaled rows are
 * mixed down into window rows. set_up() must come first, as it builds the weight tables for both
 * axes that shown_area() and draw() read; without them draw() draws nothing. draw() takes a part
 * of the source, widens it to the window pixels it touches, and fetches rows through a two-row
 * cache whose contents last for that one call.
 */
#include "host/common/picture/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace vornak {

namespace {

// a * wa + b * (256 - wa), channel by channel, in 8.8 fixed point; equal colours stay exact.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, unsigned wa) {
  // Red and blue share one multiplication: with weights adding up to 256 a channel's sum is at
  // most 255 * 256 = 65280, which fits the 16 bits between them. Values 200 and 100 with wa 64
  // give (12800 + 19200) / 256 = 125.
  const unsigned wb = 256 - wa;
  const std::uint32_t rb = (((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * wb) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * wa + (b & 0x00FF00u) * wb) >> 8) & 0x00FF00u;
  return 0xFF000000u | rb | g;
}

}  // namespace

AxisSampling::AxisSampling(int source, int shown, ScaleFilter filter)
    : source_(source), shown_(shown) {
  if (source <= 0 || shown <= 0) {
    source_ = shown_ = 0;
    return;
  }
  first_.resize(shown);
  count_.resize(shown);
  offset_.resize(shown);
  // First at `shown` and last at 0 make an empty span, which stays for source pixels that no
  // window pixel shows, as when Nearest shrinks.
  shown_first_.assign(source, shown);
  shown_last_.assign(source, 0);
  const auto note = [&](int i, int k) {
    shown_first_[i] = std::min(shown_first_[i], k);
    shown_last_[i] = std::max(shown_last_[i], k + 1);
  };
  // In units of 1 / (source * shown) of the axis: picture pixel i covers
  // [i * shown, (i + 1) * shown), window pixel k covers [k * source, (k + 1) * source).
  const std::int64_t s = source, d = shown;
  for (int k = 0; k < shown; ++k) {
    offset_[k] = static_cast<int>(weights_.size());
    if (filter == ScaleFilter::Nearest) {
      // The centre (k + 1/2) * s / d in whole numbers: 4 pixels shown as 2 pick pixels 1 and 3.
      const int i = static_cast<int>((2 * k + 1) * s / (2 * d));
      first_[k] = i;
      count_[k] = 1;
      weights_.push_back(256);
      note(i, k);
      continue;
    }
    const std::int64_t begin = k * s, end = (k + 1) * s;
    int i = static_cast<int>(begin / d);
    const int last = static_cast<int>((end - 1) / d);
    // Weights in 256ths, rounded so that they add up to exactly 256.
    std::int64_t covered = 0;
    int given = 0;
    int first = -1, n = 0;
    for (; i <= last; ++i) {
      covered += std::min(end, (i + 1) * d) - std::max(begin, i * d);
      // Rounding the running total, not each share, keeps the sum at 256, since covered ends at s.
      // With 2 pixels shown as 3, window pixel 1 covers 1 unit of each: upto goes 128, 256, so
      // both weigh 128.
      const int upto = static_cast<int>((covered * 256 + s / 2) / s);
      const int w = upto - given;
      given = upto;
      if (w == 0) continue;  // too little to show
      if (first < 0) first = i;
      // A zero weight inside the run cannot happen: the pixels between are covered wholly.
      weights_.push_back(static_cast<std::uint16_t>(w));
      ++n;
      note(i, k);
    }
    first_[k] = first;
    count_[k] = static_cast<std::uint16_t>(n);
  }
}

picture::Span AxisSampling::shown_span(int from, int to) const {
  int first = shown_, last = 0;
  for (int i = std::max(from, 0); i < std::min(to, source_); ++i) {
    first = std::min(first, shown_first_[i]);
    last = std::max(last, shown_last_[i]);
  }
  if (last <= first) return {};
  return {first, last};
}

void PictureScaler::set_up(int width, int height, int shown_width, int shown_height,
                           ScaleFilter filter) {
  // The tables depend on these five values alone, so equal ones need no rebuilding.
  if (filter == filter_ && columns_.source() == width && columns_.shown() == shown_width &&
      rows_.source() == height && rows_.shown() == shown_height) {
    return;
  }
  filter_ = filter;
  columns_ = AxisSampling(width, shown_width, filter);
  rows_ = AxisSampling(height, shown_height, filter);
}

picture::Rect PictureScaler::shown_area(picture::Rect area) const {
  const picture::Span xs = columns_.shown_span(area.x, area.x + area.w);
  const picture::Span ys = rows_.shown_span(area.y, area.y + area.h);
  if (xs.last <= xs.first || ys.last <= ys.first) return {};
  return {xs.first, ys.first, xs.last - xs.first, ys.last - ys.first};
}

void PictureScaler::scale_row(const std::uint32_t* row, int x0, int x1, std::uint32_t* out) const {
  for (int k = x0; k < x1; ++k) {
    const int first = columns_.first(k);
    const int n = columns_.count(k);
    if (n == 1) {
      *out++ = row[first];
    } else if (n == 2) {
      *out++ = blend(row[first], row[first + 1], columns_.weight(k, 0));
    } else {
      unsigned r = 0, g = 0, b = 0;
      for (int j = 0; j < n; ++j) {
        const std::uint32_t p = row[first + j];
        const unsigned w = columns_.weight(k, j);
        r += ((p >> 16) & 0xFF) * w, g += ((p >> 8) & 0xFF) * w, b += (p & 0xFF) * w;
      }
      *out++ = 0xFF000000u | ((r >> 8) << 16) | ((g >> 8) << 8) | (b >> 8);
    }
  }
}

const std::uint32_t* PictureScaler::scaled_row(std::span<const std::uint32_t> source, int y, int x0,
                                               int x1) {
  for (CachedRow& c : cache_) {
    if (c.y == y && c.x0 == x0 && c.x1 == x1) return c.pixels.data();
  }
  CachedRow& c = cache_[next_slot_];
  // The slots take turns, so a row just scaled stays until the second miss after it; its pointer
  // must not be kept longer.
  next_slot_ ^= 1;
  c.pixels.resize(static_cast<std::size_t>(x1 - x0));
  scale_row(source.data() + static_cast<std::size_t>(y) * columns_.source(), x0, x1,
            c.pixels.data());
  c.y = y, c.x0 = x0, c.x1 = x1;
  return c.pixels.data();
}

picture::Rect PictureScaler::draw(std::span<const std::uint32_t> source, picture::Rect area,
                                  ScaleTarget target) {
  const picture::Rect shown = shown_area(area);
  if (shown.w <= 0 || shown.h <= 0 || target.pixels == nullptr ||
      source.size() < static_cast<std::size_t>(columns_.source()) * rows_.source()) {
    return {};
  }
  for (CachedRow& c : cache_) c.y = -1;  // the picture may have changed since the last draw
  const int x0 = shown.x, x1 = shown.x + shown.w;
  const std::size_t n = static_cast<std::size_t>(shown.w);
  for (int k = shown.y; k < shown.y + shown.h; ++k) {
    std::uint32_t* out = target.pixels + k * target.pitch + x0;
    const int first = rows_.first(k);
    const int count = rows_.count(k);
    // A single row has weight 256 and is copied as it is; at a whole factor of 3 it is scaled
    // across once and copied three times.
    if (count == 1) {
      std::memcpy(out, scaled_row(source, first, x0, x1), n * sizeof(std::uint32_t));
    } else if (count == 2) {
      // `first` never goes back as k grows, so if it is cached it is the newer row, and scaling
      // first + 1 overwrites the other slot, leaving `a` valid.
      const std::uint32_t* a = scaled_row(source, first, x0, x1);
      const std::uint32_t* b = scaled_row(source, first + 1, x0, x1);
      const unsigned wa = rows_.weight(k, 0);
      for (std::size_t i = 0; i < n; ++i) out[i] = blend(a[i], b[i], wa);
    } else {
      // Three sums per window pixel. Each row is added before the next is fetched, so the two
      // slots are enough however large count is.
      sums_.assign(3 * n, 0);
      for (int j = 0; j < count; ++j) {
        const std::uint32_t* row = scaled_row(source, first + j, x0, x1);
        const unsigned w = rows_.weight(k, j);
        for (std::size_t i = 0; i < n; ++i) {
          sums_[3 * i] += ((row[i] >> 16) & 0xFF) * w;
          sums_[3 * i + 1] += ((row[i] >> 8) & 0xFF) * w;
          sums_[3 * i + 2] += (row[i] & 0xFF) * w;
        }
      }
      for (std::size_t i = 0; i < n; ++i) {
        out[i] = 0xFF000000u | ((sums_[3 * i] >> 8) << 16) | ((sums_[3 * i + 1] >> 8) << 8) |
                 (sums_[3 * i + 2] >> 8);
      }
    }
  }
  return shown;
}

}  // namespace vornak
