// The window's geometry and colours, and the real clock's arithmetic.
#include "host/sdl/sdl_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/sdl/sdl_clock.h"

namespace vornak {
namespace {

using sdl_picture::Rect;

TEST(PictureRectangle, IsTheLargestCentred4By3) {
  struct Case {
    int w, h;
    Rect expected;
  } cases[] = {
      {960, 720, {0, 0, 960, 720}},        // exact
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {800, 800, {0, 100, 800, 600}},      // tall: bars above and below
      {1000, 600, {100, 0, 800, 600}},
      {641, 480, {0, 0, 640, 480}},  // an odd pixel goes to the right-hand bar
      {1366, 768, {171, 0, 1024, 768}},
      {101, 100, {0, 12, 101, 76}},  // 75.75 rounds to 76
      {1, 1, {0, 0, 1, 1}},
      {0, 600, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl_picture::picture_rectangle(c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
}

TEST(Scaling, APartRedrawnAloneCoversExactlyThePixelsTheWholeShowsOfIt) {
  // The cursor's cell is redrawn on its own; it must land on the very window pixels the
  // full picture gave it, or a blink would leave seams.
  struct Case {
    int source, shown;
  } cases[] = {{640, 960},  {640, 800},  {320, 1440}, {200, 720},
               {200, 1080}, {480, 1024}, {640, 640},  {640, 500}};
  for (const Case& c : cases) {
    int next = 0;
    for (int x = 0; x < c.source; ++x) {
      const sdl_picture::Span span = sdl_picture::shown_span(x, x + 1, c.source, c.shown);
      EXPECT_EQ(span.first, next) << c.source << "->" << c.shown << " at " << x;
      for (int k = span.first; k < span.last; ++k) {
        EXPECT_EQ(sdl_picture::source_pixel(k, c.source, c.shown), x);
      }
      next = span.last;
    }
    EXPECT_EQ(next, c.shown) << c.source << "->" << c.shown;
    // A cell at once: the union of its pixels.
    const sdl_picture::Span cell = sdl_picture::shown_span(8, 16, c.source, c.shown);
    EXPECT_EQ(cell.first, sdl_picture::shown_span(8, 9, c.source, c.shown).first);
    EXPECT_EQ(cell.last, sdl_picture::shown_span(15, 16, c.source, c.shown).last);
  }
  // Scaled up by 1.5, pixels alternate one and two window pixels wide: each window pixel
  // shows the picture pixel under its centre.
  EXPECT_EQ(sdl_picture::shown_span(0, 1, 640, 960), (sdl_picture::Span{0, 1}));
  EXPECT_EQ(sdl_picture::shown_span(1, 2, 640, 960), (sdl_picture::Span{1, 3}));
  // Between 1x and 2x the centre decides: window column 5 of 1067 lies almost wholly over
  // picture column 3 of 640.
  EXPECT_EQ(sdl_picture::source_pixel(5, 640, 1067), 3);
}

TEST(Colours, SixBitLevelsWidenByRounding) {
  EXPECT_EQ(sdl_picture::widen_level(0), 0);
  EXPECT_EQ(sdl_picture::widen_level(21), 85);
  EXPECT_EQ(sdl_picture::widen_level(42), 170);
  EXPECT_EQ(sdl_picture::widen_level(63), 255);
  EXPECT_EQ(sdl_picture::widen_level(1), 4);    // 4.05
  EXPECT_EQ(sdl_picture::widen_level(10), 40);  // 40.48
  EXPECT_EQ(sdl_picture::widen_level(11), 45);  // 44.52
  EXPECT_EQ(sdl_picture::argb({63, 21, 42}), 0xFFFF55AAu);
}

TEST(Colours, AttributesMapThroughTheTable) {
  std::array<Rgb6, 16> colours{};
  colours[0] = {0, 0, 0};
  colours[1] = {63, 63, 63};
  colours[3] = {0, 42, 42};
  const std::vector<std::uint8_t> attributes = {0, 1, 3, 1};
  std::vector<std::uint32_t> out(4);
  sdl_picture::map_pixels(attributes, colours, out);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{0xFF000000u, 0xFFFFFFFFu, 0xFF00AAAAu, 0xFFFFFFFFu}));
}

TEST(Cursor, CoversTheBottomOfItsCell) {
  struct Case {
    CursorOverlay cursor;
    Rect expected;
  } cases[] = {
      {{CursorShape::Underline, 16, 32, 8, 16, 15}, {16, 46, 8, 2}},
      {{CursorShape::Underline, 0, 8, 8, 8, 1}, {0, 15, 8, 1}},
      {{CursorShape::LowerHalf, 16, 32, 8, 16, 15}, {16, 40, 8, 8}},
      {{CursorShape::LowerHalf, 632, 192, 8, 8, 1}, {632, 196, 8, 4}},
      {{CursorShape::None, 16, 32, 8, 16, 15}, {}},
      {{CursorShape::Underline, 636, 0, 8, 8, 1}, {636, 7, 4, 1}},  // clipped at the edge
      {{CursorShape::Underline, 640, 0, 8, 8, 1}, {}},              // off the picture
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl_picture::cursor_rectangle(c.cursor, 640, 200), c.expected)
        << c.cursor.x << "," << c.cursor.y;
  }
}

TEST(Clock, NanosecondsBecomeWholeTimerCycles) {
  EXPECT_EQ(cycles_from_nanoseconds(0), 0);
  EXPECT_EQ(cycles_from_nanoseconds(837), 0);  // one cycle is 838.1 ns
  EXPECT_EQ(cycles_from_nanoseconds(839), 1);
  EXPECT_EQ(cycles_from_nanoseconds(1'000'000'000), kTimerHz);
  // A day, and a year: no overflow, no drift.
  EXPECT_EQ(cycles_from_nanoseconds(86'400LL * 1'000'000'000), 86'400LL * kTimerHz);
  EXPECT_EQ(cycles_from_nanoseconds(31'536'000LL * 1'000'000'000 + 500'000'000),
            31'536'000LL * kTimerHz + kTimerHz / 2);
}

TEST(Clock, WaitsNeverEndEarly) {
  for (Cycles c : {Cycles{1}, kSoundTickCycles, kClockTickCycles, 18 * kClockTickCycles,
                   kTimerHz * 3600 + 7}) {
    const std::int64_t ns = nanoseconds_from_cycles(c);
    EXPECT_GE(cycles_from_nanoseconds(ns), c) << c;
    EXPECT_LT(cycles_from_nanoseconds(ns - 1), c) << c;
  }
}

}  // namespace
}  // namespace vornak
