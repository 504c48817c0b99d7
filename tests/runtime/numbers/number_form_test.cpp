// The printed form of numbers and print_number's place on the screen.
#include "runtime/numbers/number_form.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "host/common/shot.h"
#include "host/sim/sim_host.h"
#include "runtime/console.h"
#include "support/screen_text.h"

namespace vornak {
namespace {

TEST(NumberText, TheWorkedTable) {
  const struct {
    float value;
    std::string text;
  } cases[] = {
      {1, " 1 "},
      {12, " 12 "},
      {-1, "-1 "},
      {0, " 0 "},
      {0.5f, " .5 "},
      {2.5f, " 2.5 "},
      {0.0001f, " .0001 "},
      {0.00012345f, " 1.2345E-04 "},
      {1234567, " 1234567 "},
      {10000000, " 1E+07 "},
      {12345678, " 1.234568E+07 "},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

TEST(NumberText, CounterValuesHaveOneBlankEachSide) {
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(number_text(static_cast<float>(i)), " " + std::to_string(i) + " ");
}

TEST(NumberText, FixedAndExponentNotationBoundaries) {
  const struct {
    float value;
    std::string text;
  } cases[] = {
      {9999999, " 9999999 "},
      {1000000, " 1000000 "},
      {-0.0f, " 0 "},
      {0.1f, " .1 "},
      {-0.25f, "-.25 "},
      {123.456f, " 123.456 "},
      {0.0000001f, " .0000001 "},  // e = -7
      {0.00000001f, " 1E-08 "},    // e = -8
      {0.00000012f, " 1.2E-07 "},  // e = -8, n = 2
      {1.5e-7f, " 1.5E-07 "},
      {3.0e38f, " 3E+38 "},
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
      {-12345678, "-1.234568E+07 "},
      {1.0f / 3.0f, " .3333333 "},
      {2.0f / 3.0f, " .6666667 "},
      {100, " 100 "},
      {1.1f, " 1.1 "},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

TEST(NumberText, RoundsHalvesAwayFromZeroByTheEighthDigit) {
  // Exactly representable, ending in 5 at the eighth digit: halves go up, not to even.
  EXPECT_EQ(number_text(12345665), " 1.234567E+07 ");
  EXPECT_EQ(number_text(12345675), " 1.234568E+07 ");
  EXPECT_EQ(number_text(-12345665), "-1.234567E+07 ");
  // 0.15f is 0.150000005960464...: the digits beyond the seventh are dropped.
  EXPECT_EQ(number_text(0.15f), " .15 ");
  // A carry into a new digit.
  EXPECT_EQ(number_text(9999999.5f), " 1E+07 ");
  EXPECT_EQ(number_text(-9999999.5f), "-1E+07 ");
}

TEST(NumberText, LooksAtTheExactEighthDigitNotARoundedOne) {
  // Each has 4 as its exact eighth digit followed by 5 or more: rounding to eight digits
  // first would turn the 4 into a 5 and round the seventh digit up.
  EXPECT_EQ(number_text(1.0000004768371582f), " 1 ");
  EXPECT_EQ(number_text(1.0000034570693970f), " 1.000003 ");
  EXPECT_EQ(number_text(0.12345675f), " .1234567 ");  // 0.1234567463...
  EXPECT_EQ(number_text(123456.74f), " 123456.7 ");   // 123456.7421875
}

class PrintNumber : public ::testing::Test {
 protected:
  SimHost host{KeyScript{}};
  Console console{host};
  Display& display = console.display;
  std::string row(int r) { return test::screen_row(take_shot(display.frame()), r); }
};

TEST_F(PrintNumber, StandsBetweenTextsWithItsBlanks) {
  display.set_screen_mode(2);
  display.print_text("what do you want response #", false);
  print_number(console, 1, false);
  display.print_text(" to be", true);
  EXPECT_EQ(row(1), "what do you want response # 1  to be");
  EXPECT_EQ(display.cursor_row(), 2);
  EXPECT_EQ(display.cursor_column(), 1);
}

TEST_F(PrintNumber, MovesToTheNextRowWhenItDoesNotFit) {
  display.set_screen_mode(2);
  display.locate(3, 70);
  print_number(console, 12345678, false);  // 14 characters, 11 cells left
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(row(4), " 1.234568E+07");
  EXPECT_EQ(display.cursor_column(), 15);

  display.locate(5, 77);
  print_number(console, 12, true);  // " 12 " exactly fills columns 77..80
  EXPECT_EQ(test::screen_text(take_shot(display.frame()), 5, 76, 5), "  12 ");
  EXPECT_EQ(display.cursor_row(), 6);
  EXPECT_EQ(display.cursor_column(), 1);
}

}  // namespace
}  // namespace vornak
