// Scaling the picture into the window: sharp (area-weighted), whole factors and nearest.
#include "host/common/picture/picture_scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace vornak {
namespace {

using picture::Rect;

// One direction of a scaling: the picture's pixels and the window pixels they are spread over.
struct Axis {
  int source, shown;
};
// Whole factors, the sizes of the default windows and full screens, odd sizes, and smaller
// than the picture.
const Axis kAxes[] = {{640, 640},  {640, 1280}, {480, 1920}, {200, 1000}, {640, 960},
                      {640, 1000}, {480, 750},  {200, 960},  {200, 714},  {320, 1371},
                      {640, 2744}, {480, 2058}, {200, 2058}, {640, 333},  {480, 100}};

TEST(AxisSampling, SharpGivesEveryPicturePixelTheSameWeight) {
  for (const Axis& a : kAxes) {
    const AxisSampling s(a.source, a.shown, ScaleFilter::Area);
    // For each picture pixel: the weight it gets over the whole window, the window pixels that
    // show it alone, and those that blend it with the next one.
    std::vector<int> weight(a.source, 0), pure(a.source, 0), blends_after(a.source, 0);
    for (int k = 0; k < a.shown; ++k) {
      unsigned total = 0;
      for (int j = 0; j < s.count(k); ++j) {
        total += s.weight(k, j);
        weight[s.first(k) + j] += static_cast<int>(s.weight(k, j));
      }
      EXPECT_EQ(total, 256u) << a.source << "->" << a.shown << " at " << k;
      if (s.count(k) == 1) ++pure[s.first(k)];
      if (a.shown >= a.source) {
        // Scaled up, a window pixel shows one picture pixel or blends two neighbours.
        ASSERT_LE(s.count(k), 2) << a.source << "->" << a.shown << " at " << k;
        if (s.count(k) == 2) ++blends_after[s.first(k)];
      }
    }
    // From 640 to 960 each picture pixel is due 256 x 1.5 = 384. Pixel 0 fills window pixel 0 with
    // 256 and shares window pixel 1 half and half for another 128. The margin of 2 allows for
    // weights being whole numbers.
    const double expected = 256.0 * a.shown / a.source;
    const double factor = static_cast<double>(a.shown) / a.source;
    for (int i = 0; i < a.source; ++i) {
      EXPECT_NEAR(weight[i], expected, 2.0) << a.source << "->" << a.shown << " pixel " << i;
      // The checks below hold only when scaling up; scaled down, a picture pixel may have no
      // window pixel to itself.
      if (a.shown < a.source) continue;
      // A block of whole pixels (one fewer at most, where both edges are blended) and at most
      // one blended pixel between neighbours.
      EXPECT_GE(pure[i], static_cast<int>(factor) - 1) << a.source << "->" << a.shown << " " << i;
      EXPECT_LE(blends_after[i], 1) << a.source << "->" << a.shown << " pixel " << i;
      // With a whole factor the pixel edges fall together, so nothing is blended and each pixel
      // gets exactly its factor.
      if (a.shown % a.source == 0) {
        EXPECT_EQ(pure[i], a.shown / a.source) << a.source << "->" << a.shown << " pixel " << i;
      }
    }
  }
}

TEST(AxisSampling, NearestShowsThePixelUnderEachCentre) {
  for (const Axis& a : kAxes) {
    const AxisSampling s(a.source, a.shown, ScaleFilter::Nearest);
    for (int k = 0; k < a.shown; ++k) {
      ASSERT_EQ(s.count(k), 1);
      // The centre of window pixel k lies at (k + 1/2) x source / shown, doubled here to stay in
      // whole numbers. From 640 to 1000, window pixel 1 gives 1920 / 2000, pixel 0, and window
      // pixel 2 gives 3200 / 2000, pixel 1.
      EXPECT_EQ(s.first(k), (2 * k + 1) * a.source / (2 * a.shown)) << a.source << "->" << a.shown;
    }
  }
}

// The span is compared with a plain search over all window pixels; its end is one past the last
// pixel.
TEST(AxisSampling, APixelsSpanIsExactlyTheWindowPixelsThatShowIt) {
  for (ScaleFilter f : {ScaleFilter::Area, ScaleFilter::Nearest}) {
    for (const Axis& a : kAxes) {
      const AxisSampling s(a.source, a.shown, f);
      for (int i = 0; i < a.source; ++i) {
        // Starting with first past the end and last at zero leaves them in the wrong order when no
        // window pixel shows i. Nearest from 640 to 333 does this: window pixels 0 and 1 show
        // picture pixels 0 and 2, and pixel 1 is skipped.
        int first = a.shown, last = 0;
        for (int k = 0; k < a.shown; ++k) {
          if (i >= s.first(k) && i < s.first(k) + s.count(k))
            first = std::min(first, k), last = k + 1;
        }
        const picture::Span span = s.shown_span(i, i + 1);
        // A pixel too small to show at all has nothing to redraw.
        const picture::Span expected = first < last ? picture::Span{first, last} : picture::Span{};
        EXPECT_EQ(span, expected) << a.source << "->" << a.shown << " pixel " << i;
      }
    }
  }
}

// The same seed gives the same picture on every run, so a failure can be repeated. The top byte is
// FF in each pixel and only the three lower bytes vary.
std::vector<std::uint32_t> random_picture(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> p(static_cast<std::size_t>(width) * height);
  for (auto& v : p) v = 0xFF000000u | (random() & 0xFFFFFFu);
  return p;
}

// Needs a scaler already set up for these same sizes. The window starts as zeros, which no picture
// pixel can be, so a window pixel left undrawn shows up in the comparisons.
std::vector<std::uint32_t> draw_whole(PictureScaler& s, const std::vector<std::uint32_t>& source,
                                      int width, int height, int shown_w, int shown_h) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(shown_w) * shown_h, 0);
  const Rect r = s.draw(source, {0, 0, width, height}, {out.data(), shown_w});
  EXPECT_EQ(r, (Rect{0, 0, shown_w, shown_h}));
  return out;
}

// Channels count from the lowest byte, so 0 to 2 are the colours and leave out the fixed top byte.
int channel(std::uint32_t p, int c) {
  return static_cast<int>((p >> (8 * c)) & 0xFF);
}

TEST(PictureScaler, WholeFactorsDrawPlainBlocks) {
  for (int factor : {1, 2, 4}) {
    const auto source = random_picture(64, 48, 1);
    PictureScaler s;
    s.set_up(64, 48, 64 * factor, 48 * factor, ScaleFilter::Area);
    const auto out = draw_whole(s, source, 64, 48, 64 * factor, 48 * factor);
    for (int y = 0; y < 48 * factor; ++y) {
      for (int x = 0; x < 64 * factor; ++x) {
        ASSERT_EQ(out[y * 64 * factor + x], source[(y / factor) * 64 + x / factor]) << factor;
      }
    }
  }
}

TEST(PictureScaler, SharpBlendsByTheAreaEachPixelCovers) {
  // Against the area filter worked out in floating point, channel by channel.
  struct Case {
    int width, height, shown_w, shown_h;
  } cases[] = {{64, 48, 100, 75}, {32, 20, 137, 103}, {64, 20, 274, 206}, {64, 48, 33, 25}};
  for (const Case& c : cases) {
    const auto source = random_picture(c.width, c.height, 2);
    PictureScaler s;
    s.set_up(c.width, c.height, c.shown_w, c.shown_h, ScaleFilter::Area);
    const auto out = draw_whole(s, source, c.width, c.height, c.shown_w, c.shown_h);
    // The share of window pixel k that picture pixel i covers, scaled so that the shares add up to
    // 1. From 64 to 100, window pixel 1 spans 0.64 to 1.28 of the picture: 0.36 / 0.64 = 0.5625 of
    // pixel 0 and 0.4375 of pixel 1.
    const auto overlap = [](int k, int i, int shown, int source) {
      const double a = static_cast<double>(k) * source / shown, b = (k + 1.0) * source / shown;
      return std::max(0.0, std::min(b, i + 1.0) - std::max(a, static_cast<double>(i))) * shown /
             source;
    };
    int worst = 0;
    for (int y = 0; y < c.shown_h; ++y) {
      for (int x = 0; x < c.shown_w; ++x) {
        for (int ch = 0; ch < 3; ++ch) {
          double v = 0;
          for (int j = 0; j < c.height; ++j) {
            const double wy = overlap(y, j, c.shown_h, c.height);
            if (wy == 0) continue;
            for (int i = 0; i < c.width; ++i) {
              const double wx = overlap(x, i, c.shown_w, c.width);
              // The area covered is the product of the shares across and down, so the two axes can
              // be worked out separately.
              if (wx != 0) v += wx * wy * channel(source[j * c.width + i], ch);
            }
          }
          // Only the largest error is kept, so a bad scaling gives one failure per case and not
          // one per channel.
          worst = std::max(worst, std::abs(channel(out[y * c.shown_w + x], ch) -
                                           static_cast<int>(std::lround(v))));
        }
      }
    }
    // Weights in 256ths, rounded down twice: at most a few levels off.
    EXPECT_LE(worst, 3) << c.width << "x" << c.height << " -> " << c.shown_w << "x" << c.shown_h;
  }
}

TEST(PictureScaler, APartDrawnAloneGivesTheWindowTheWholeWouldShow) {
  struct Case {
    int width, height, shown_w, shown_h;
    ScaleFilter filter;
    Rect changed;
  } cases[] = {
      {640, 200, 952, 714, ScaleFilter::Area, {328, 80, 8, 8}},     // a typed cell, 1000 x 750
      {640, 200, 2744, 2058, ScaleFilter::Area, {336, 87, 8, 1}},   // the cursor, 4K full screen
      {640, 480, 1280, 960, ScaleFilter::Area, {0, 0, 8, 16}},      // the corner, 2 x
      {320, 200, 1371, 1028, ScaleFilter::Area, {312, 192, 8, 8}},  // the far corner
      {640, 480, 960, 720, ScaleFilter::Nearest, {100, 100, 200, 50}},  // a wide area
      {640, 480, 333, 250, ScaleFilter::Area, {320, 240, 3, 3}},        // smaller than the picture
  };
  for (const Case& c : cases) {
    // The two pictures differ only inside the changed rectangle, taken from a picture with another
    // seed, so redrawing that part is enough to turn one window into the other.
    auto before = random_picture(c.width, c.height, 3);
    auto after = before;
    const auto other = random_picture(c.width, c.height, 4);
    for (int y = c.changed.y; y < c.changed.y + c.changed.h; ++y) {
      for (int x = c.changed.x; x < c.changed.x + c.changed.w; ++x)
        after[y * c.width + x] = other[y * c.width + x];
    }
    PictureScaler s;
    s.set_up(c.width, c.height, c.shown_w, c.shown_h, c.filter);
    // The window must hold the whole earlier picture first, because the next draw fills in only
    // the changed part and relies on the rest being there.
    auto window = draw_whole(s, before, c.width, c.height, c.shown_w, c.shown_h);
    const Rect drawn = s.draw(after, c.changed, {window.data(), c.shown_w});
    EXPECT_EQ(drawn, s.shown_area(c.changed));
    // Drawn into a buffer of its own, so the window keeps the result of the partial draw for the
    // comparison.
    const auto expected = draw_whole(s, after, c.width, c.height, c.shown_w, c.shown_h);
    EXPECT_EQ(window, expected) << c.width << "x" << c.height << " -> " << c.shown_w << "x"
                                << c.shown_h;
    // And the part drawn is small: the changed pixels and their blended edges only.
    EXPECT_LE(drawn.w, c.changed.w * c.shown_w / c.width + 2);
    // For the typed cell, 8 rows at 714 / 200 come to 28 after rounding down, so 30 are allowed.
    // Its edges fall at 285.6 and 314.16, which touches window rows 285 to 314, exactly 30.
    EXPECT_LE(drawn.h, c.changed.h * c.shown_h / c.height + 2);
  }
}

}  // namespace
}  // namespace vornak
