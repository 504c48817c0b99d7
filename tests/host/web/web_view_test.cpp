// The page's view of the picture: the cursor's pixels on and off are exactly what the view
// shows of the picture with the cursor drawn into it and without, and the view and the
// picture are left as they were.
#include "host/web/web_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vornak {
namespace {

// Checks the cursor's pixels against a reference made the long way: the whole picture is drawn
// into a fresh WebView once with the cursor painted in and once without. A second WebView is then
// asked for the cursor directly, and its on and off pixels must equal the same rectangle cut from
// those two views. The picture size is small and not square, so mixed-up axes would show.
constexpr int kWidth = 16, kHeight = 10;

// The pixels all differ, so a shifted or swapped one can't go unnoticed: pixel 0 is 0xFF000000,
// pixel 1 is 0xFF010F1B, and the largest product still fits in 24 bits. The top byte stays 0xFF.
std::vector<std::uint32_t> pattern() {
  std::vector<std::uint32_t> p(kWidth * kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) p[i] = 0xFF000000u | (i * 0x010F1Bu & 0xFFFFFF);
  return p;
}

// The whole view of `pixels` at shown_width x shown_height.
std::vector<std::uint32_t> view_of(const std::vector<std::uint32_t>& pixels, int shown_width,
                                   int shown_height) {
  WebView view;
  // source() sets the picture's size and gives the buffer to fill; draw() has to come after the
  // copy, since it works from those pixels.
  std::uint32_t* source = view.source(kWidth, kHeight);
  std::copy(pixels.begin(), pixels.end(), source);
  view.draw({0, 0, kWidth, kHeight}, shown_width, shown_height);
  // Copies the pixels out before `view` is destroyed.
  return {view.pixels(), view.pixels() + shown_width * shown_height};
}

// `r` is in shown pixels and must lie inside the view. Rows are copied one after another, so the
// result is packed with a width of r.w.
std::vector<std::uint32_t> crop(const std::vector<std::uint32_t>& view, int shown_width,
                                picture::Rect r) {
  std::vector<std::uint32_t> out;
  for (int y = r.y; y < r.y + r.h; ++y) {
    out.insert(out.end(), view.begin() + y * shown_width + r.x,
               view.begin() + y * shown_width + r.x + r.w);
  }
  return out;
}

// `cursor` is in picture pixels, the shown size in view pixels. `name` becomes part of the test's
// name, so it must be unique and free of spaces.
struct Case {
  const char* name;
  int shown_width, shown_height;
  picture::Rect cursor;
  bool drawn_first;  // the view already drawn at that size
};

class WebViewCursor : public ::testing::TestWithParam<Case> {};

TEST_P(WebViewCursor, OnAndOffAreTheViewWithAndWithoutTheCursor) {
  const Case c = GetParam();
  // Not a colour of the pattern, so painting the cursor changes each pixel it covers.
  const std::uint32_t colour = 0xFF11EE22u;
  const std::vector<std::uint32_t> original = pattern();
  std::vector<std::uint32_t> with_cursor = original;
  // The cursor is clipped to the picture before painting. {14, 9, 4, 3} leaves x 14 to 15 and y 9,
  // two pixels.
  const int x0 = std::max(c.cursor.x, 0), y0 = std::max(c.cursor.y, 0);
  const int x1 = std::min(c.cursor.x + c.cursor.w, kWidth);
  const int y1 = std::min(c.cursor.y + c.cursor.h, kHeight);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) with_cursor[y * kWidth + x] = colour;
  }
  const auto off_view = view_of(original, c.shown_width, c.shown_height);
  const auto on_view = view_of(with_cursor, c.shown_width, c.shown_height);

  WebView view;
  std::uint32_t* source = view.source(kWidth, kHeight);
  std::copy(original.begin(), original.end(), source);
  if (c.drawn_first) view.draw({0, 0, kWidth, kHeight}, c.shown_width, c.shown_height);
  const picture::Rect r = view.cursor(c.cursor, colour, c.shown_width, c.shown_height);

  // An empty rectangle would let the comparisons below pass with nothing compared.
  ASSERT_GT(r.w, 0);
  ASSERT_GT(r.h, 0);
  // cursor_pixels() holds two packed images of n pixels, first with the cursor on, then off.
  const std::size_t n = static_cast<std::size_t>(r.w) * r.h;
  const std::vector<std::uint32_t> on(view.cursor_pixels(), view.cursor_pixels() + n);
  const std::vector<std::uint32_t> off(view.cursor_pixels() + n, view.cursor_pixels() + 2 * n);
  EXPECT_EQ(on, crop(on_view, c.shown_width, r));
  EXPECT_EQ(off, crop(off_view, c.shown_width, r));
  // Outside r the cursor changes nothing.
  std::vector<std::uint32_t> outside_on = on_view, outside_off = off_view;
  // A rectangle that is too small would still match its own crops. Blanking it in both views and
  // comparing the rest shows that it covers all the pixels the cursor changes.
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) outside_on[y * c.shown_width + x] = 0;
    for (int x = r.x; x < r.x + r.w; ++x) outside_off[y * c.shown_width + x] = 0;
  }
  EXPECT_EQ(outside_on, outside_off);
  // The picture and its view are as they were.
  EXPECT_EQ(std::vector<std::uint32_t>(source, source + kWidth * kHeight), original);
  // Also holds when the view was not drawn first, so cursor() itself must leave a full view
  // without the cursor behind.
  EXPECT_EQ(
      std::vector<std::uint32_t>(view.pixels(), view.pixels() + c.shown_width * c.shown_height),
      off_view);
}

// 32x20 doubles both sides, so picture pixels keep sharp edges; 37x23 scales by 2.3125 and 2.3, so
// edges fall inside shown pixels; 11x7 shrinks the picture, and one picture pixel is less than a
// shown one.
INSTANTIATE_TEST_SUITE_P(
    Views, WebViewCursor,
    ::testing::Values(Case{"WholeFactor", 32, 20, {3, 5, 4, 2}, true},
                      Case{"BlendedEdges", 37, 23, {3, 5, 4, 2}, true},
                      Case{"ViewNotDrawnYet", 37, 23, {3, 5, 4, 2}, false},
                      Case{"PastTheCornerClipped", 37, 23, {14, 9, 4, 3}, true},
                      Case{"SmallerThanThePicture", 11, 7, {0, 0, 1, 1}, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(WebViewCursor, NothingOutsideThePicture) {
  WebView view;
  view.source(kWidth, kHeight);
  // x = kWidth is the first column past the right edge, so clipping leaves no width.
  const picture::Rect r = view.cursor({kWidth, 2, 3, 1}, 0xFFFFFFFFu, 32, 20);
  EXPECT_EQ(r.w * r.h, 0);
}

}  // namespace
}  // namespace vornak
