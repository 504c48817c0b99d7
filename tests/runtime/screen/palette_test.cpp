/*
 * Checks how set_palette reads an attribute and a packed colour, and what it leaves alone. The
 * lowest byte of the value is red, the next green and the third blue, each from 0 to 63. A value
 * of -1 means no change, while other values outside that form raise a RunFailure. The tests copy
 * the colour mapping before a call and compare it afterwards, so a rejected or ignored call that
 * altered another entry would show up too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "runtime/run_failure.h"
#include "runtime/screen/drawing.h"
#include "support/drawing_picture.h"

namespace vornak {
namespace {

using test::display_in_mode;

TEST(PaletteTest, ValueHoldsRedGreenBlueInItsLowBytes) {
  Display display = display_in_mode(12);
  set_palette(display, 0, 1);
  EXPECT_EQ(display.palette_entry(0), (Rgb6{1, 0, 0}));
  // 655,360 + 5,120 + 30: the low byte 30 is red, then 20 is green and 10 is blue.
  set_palette(display, 3, 65536 * 10 + 256 * 20 + 30);
  EXPECT_EQ(display.palette_entry(3), (Rgb6{30, 20, 10}));
  set_palette(display, 15, 65536 * 63 + 256 * 63 + 63);
  EXPECT_EQ(display.palette_entry(15), (Rgb6{63, 63, 63}));
  EXPECT_EQ(display.colour_mapping()[3], (Rgb6{30, 20, 10}));
}

TEST(PaletteTest, OnlyTheLowEightBitsOfTheAttributeNameTheEntry) {
  Display display = display_in_mode(12);
  // 256 has zero in its low eight bits and so names entry 0; 256 + 15 names entry 15.
  set_palette(display, 256, 5);
  EXPECT_EQ(display.palette_entry(0), (Rgb6{5, 0, 0}));
  set_palette(display, 256 + 15, 6);
  EXPECT_EQ(display.palette_entry(15), (Rgb6{6, 0, 0}));
}

TEST(PaletteTest, MinusOneLeavesTheEntry) {
  Display display = display_in_mode(12);
  const auto before = display.colour_mapping();
  const auto version = display.version();
  set_palette(display, 0, -1);
  set_palette(display, 99, -1);  // the attribute is not even looked at
  EXPECT_EQ(display.colour_mapping(), before);
  // An unchanged version shows that the call does not even count as a change to the display.
  EXPECT_EQ(display.version(), version);
}

TEST(PaletteTest, ClearedScreenShowsTheChangedEntry) {
  Display display = display_in_mode(12);
  set_palette(display, 0, 65536 * 7);
  display.clear_screen();
  EXPECT_EQ(display.colour_mapping()[0], (Rgb6{0, 0, 7}));
}

struct BadPalette {
  int attribute;
  std::int32_t value;
};

class PaletteFailureTest : public testing::TestWithParam<BadPalette> {};

TEST_P(PaletteFailureTest, IsAnIllegalFunctionCallInEveryMode) {
  for (int mode : {12, 1, 2}) {
    Display display = display_in_mode(mode);
    const auto before = display.colour_mapping();
    try {
      set_palette(display, GetParam().attribute, GetParam().value);
      // Reached only when set_palette returns without throwing.
      ADD_FAILURE() << "no failure in mode " << mode;
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.code, ErrorCode::IllegalFunctionCall);
      EXPECT_EQ(failure.site, Site::SetPalette);
    }
    EXPECT_EQ(display.colour_mapping(), before);
  }
}

// Each colour byte is tried at 64, one past its limit. 1 << 24 leaves all three bytes at zero but
// sets a bit above them, and -2 shows that only -1 is special among these negative values.
// Attribute -1 has low bits 255, which is past the last entry.
INSTANTIATE_TEST_SUITE_P(Checks, PaletteFailureTest,
                         testing::Values(BadPalette{16, 0}, BadPalette{-1, 0}, BadPalette{255, 0},
                                         BadPalette{0, 64}, BadPalette{0, 64 << 8},
                                         BadPalette{0, 64 << 16}, BadPalette{0, 1 << 24},
                                         BadPalette{0, -2},
                                         BadPalette{0, std::numeric_limits<std::int32_t>::min()}));

// The program never sets palette entries in modes 1 and 2; a valid call there changes nothing.
TEST(PaletteTest, ValidCallOutsideModeTwelveChangesNothing) {
  for (int mode : {1, 2}) {
    Display display = display_in_mode(mode);
    const auto before = display.colour_mapping();
    set_palette(display, 1, 65536 * 63);
    EXPECT_EQ(display.colour_mapping(), before) << "mode " << mode;
  }
}

}  // namespace
}  // namespace vornak
