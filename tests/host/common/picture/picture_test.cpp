// The window's colours and the cursor's cell, and the real clock's arithmetic.
#include "host/common/picture/picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/sdl/sdl_clock.h"

namespace vornak {
namespace {

using picture::Rect;

// Levels scale by 255/63, so multiples of 21 land exactly (21 gives 85) and the others round to
// the nearest. Level 11 tells rounding from truncation, which would give 44.
TEST(Colours, SixBitLevelsWidenByRounding) {
  EXPECT_EQ(picture::widen_level(0), 0);
  EXPECT_EQ(picture::widen_level(21), 85);
  EXPECT_EQ(picture::widen_level(42), 170);
  EXPECT_EQ(picture::widen_level(63), 255);
  EXPECT_EQ(picture::widen_level(1), 4);    // 4.05
  EXPECT_EQ(picture::widen_level(10), 40);  // 40.48
  EXPECT_EQ(picture::widen_level(11), 45);  // 44.52
  // Opaque alpha is the top byte, then red, green and blue; three different levels make a swapped
  // channel show.
  EXPECT_EQ(picture::argb({63, 21, 42}), 0xFFFF55AAu);
}

TEST(Colours, AttributesMapThroughTheTable) {
  std::array<Rgb6, 16> colours{};
  colours[0] = {0, 0, 0};
  colours[1] = {63, 63, 63};
  colours[3] = {0, 42, 42};
  const std::vector<std::uint8_t> attributes = {0, 1, 3, 1};
  std::vector<std::uint32_t> out(4);
  picture::map_pixels(attributes, colours, out);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{0xFF000000u, 0xFFFFFFFFu, 0xFF00AAAAu, 0xFFFFFFFFu}));
}

// The underline takes an eighth of the cell's height and the lower half takes half, both measured
// up from the cell's bottom: in a cell 16 high at y 32 they start at 46 and 40.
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
    EXPECT_EQ(picture::cursor_rectangle(c.cursor, 640, 200), c.expected)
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
  // A year of nanoseconds times kTimerHz is about 3.8e22, too large for a direct 64-bit product.
  EXPECT_EQ(cycles_from_nanoseconds(31'536'000LL * 1'000'000'000 + 500'000'000),
            31'536'000LL * kTimerHz + kTimerHz / 2);
}

// Nanoseconds round up to the smallest count that converts back to c: one cycle gives 839, because
// 838 would still read as 0 cycles.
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
