// The calm picture: the background and the border in dark shades, so that no change of the
// background can be a flash, and nothing else touched.
#include "host/common/calm_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/screen/display.h"

namespace vornak {
namespace {

// Relative luminance of a colour as the screen shows it (levels widened to 8 bits).
double luminance(Rgb6 c) {
  auto linear = [](int level) {
    const double v = std::round(level * 255.0 / 63.0) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

TEST(CalmFrame, DarkShadesKeepBlackAndTheHueAndStayDark) {
  EXPECT_EQ(dark_shade({0, 0, 0}), (Rgb6{0, 0, 0}));
  EXPECT_EQ(dark_shade({63, 63, 63}), (Rgb6{16, 16, 16}));
  EXPECT_EQ(dark_shade({42, 0, 0}), (Rgb6{11, 0, 0}));
  for (int level = 0; level <= 63; ++level) {
    const Rgb6 grey{static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                    static_cast<std::uint8_t>(level)};
    EXPECT_LE(dark_shade(grey).r, 16);
  }
}

TEST(CalmFrame, NoTwoBackgroundsDifferByAFlash) {
  // A flash is a change of a tenth of full luminance or more; the title steps through all
  // sixteen standard colours.
  double darkest = 1, brightest = 0;
  for (const Rgb6& colour : kStandardColours) {
    const double l = luminance(dark_shade(colour));
    darkest = std::min(darkest, l);
    brightest = std::max(brightest, l);
  }
  EXPECT_LT(brightest - darkest, 0.1);
  EXPECT_GT(luminance(kStandardColours[15]) - luminance(kStandardColours[0]), 0.9)
      << "the plain picture flashes from white to black";
}

TEST(CalmFrame, OnlyTheBackgroundAndTheBorderChange) {
  Display display;
  display.set_screen_mode(1);
  display.set_color(15, 1);  // white background
  const Frame frame = display.frame();
  const Frame calm = calm_frame(frame);
  EXPECT_EQ(calm.colours[0], dark_shade(frame.colours[0]));
  EXPECT_EQ(calm.border, dark_shade(frame.border));
  for (int a = 1; a < 16; ++a) EXPECT_EQ(calm.colours[a], frame.colours[a]) << a;
  EXPECT_EQ(calm.pixels.data(), frame.pixels.data());
  EXPECT_EQ(calm.version, frame.version);
  EXPECT_EQ(calm.mode, frame.mode);
}

}  // namespace
}  // namespace vornak
