// Where the picture, its band and the black go in the window, and the window's own sizes.
#include "host/common/picture/picture_layout.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

using picture::Rect;

TEST(WindowSize, DefaultIsTheLargestWholeMultipleThatFitsWithRoomForATitleBar) {
  struct Case {
    WindowSize usable, expected;
  } cases[] = {
      {{1920, 1080}, {1328, 1008}},  // 1280 x 960 and a band of 24
      {{1920, 1050}, {1328, 1008}},  // a desktop panel still leaves room
      {{3840, 2160}, {2656, 2016}},  // 2560 x 1920 and a band of 48
      {{2560, 1440}, {1328, 1008}},  // three times would leave no room for a title bar
      {{1280, 1024}, {664, 504}},   {{1366, 768}, {664, 504}}, {{800, 600}, {664, 504}},
      {{640, 480}, {664, 504}},  // never below one multiple; the minimum size clips it
      {{0, 0}, {664, 504}},      // the desktop's size unknown
  };
  for (const Case& c : cases) {
    EXPECT_EQ(default_window_size(c.usable), c.expected)
        << c.usable.width << "x" << c.usable.height;
  }
  EXPECT_EQ(window_for_scale(3), (WindowSize{1992, 1512}));
  EXPECT_EQ(minimum_window_size({1920, 1080}), (WindowSize{664, 504}));
  EXPECT_EQ(minimum_window_size({640, 480}), (WindowSize{640, 480}));
}

TEST(WindowSize, AskedSizesAndScalesAreKeptToTheLargestScreen) {
  struct Case {
    WindowSize asked, largest, expected;
  };
  const Case windows[] = {
      {{16384, 16384}, {1920, 1080}, {1920, 1080}}, {{16384, 600}, {1920, 1080}, {1920, 600}},
      {{800, 600}, {1920, 1080}, {800, 600}},       {{1920, 1080}, {1920, 1080}, {1920, 1080}},
      {{4000, 3000}, {0, 0}, {4000, 3000}},  // no screen known: as asked
  };
  for (const Case& c : windows) {
    EXPECT_EQ(fit_window(c.asked, c.largest), c.expected)
        << c.asked.width << "x" << c.asked.height << " on " << c.largest.width;
  }
  struct ScaleCase {
    int asked;
    WindowSize largest;
    int expected;
  };
  const ScaleCase scales[] = {
      {8, {1920, 1080}, 2},                        // 1344 x 1008
      {2, {1920, 1080}, 2}, {8, {3840, 2160}, 4},  // 2656 x 2016
      {3, {1280, 1024}, 1}, {1, {640, 480}, 1},    // smaller than one: still 1
      {8, {0, 0}, 8},
  };
  for (const ScaleCase& c : scales) {
    EXPECT_EQ(fit_scale(c.asked, c.largest), c.expected) << c.asked << " on " << c.largest.width;
  }
}

TEST(PictureLayout, FillsTheWindowAt4By3WithItsBand) {
  struct Case {
    WindowSize window;
    Rect picture, framed;
  } cases[] = {
      // The default windows hold whole multiples exactly.
      {{1328, 1008}, {24, 24, 1280, 960}, {0, 0, 1328, 1008}},
      {{2656, 2016}, {48, 48, 2560, 1920}, {0, 0, 2656, 2016}},
      {{664, 504}, {12, 12, 640, 480}, {0, 0, 664, 504}},
      // Odd sizes: the largest 4:3 picture with its band, centred, black beyond.
      {{1000, 750}, {24, 18, 952, 714}, {6, 0, 988, 750}},
      {{1920, 1080}, {274, 26, 1371, 1028}, {248, 0, 1423, 1080}},
      {{3840, 2160}, {548, 51, 2744, 2058}, {497, 0, 2846, 2160}},
      {{1200, 600}, {218, 14, 763, 572}, {204, 0, 791, 600}},
      {{800, 800}, {14, 110, 772, 579}, {0, 96, 800, 607}},  // narrow: bars above and below
      // Too small for a band: the picture alone.
      {{12, 9}, {0, 0, 12, 9}, {0, 0, 12, 9}},
  };
  for (const Case& c : cases) {
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{320, 200}, std::pair{640, 200}}) {
      for (Scaling s : {Scaling::Sharp, Scaling::Nearest}) {
        const PictureLayout l = lay_out_picture(c.window, w, h, s);
        EXPECT_EQ(l.picture, c.picture) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(l.framed, c.framed) << c.window.width << "x" << c.window.height;
      }
    }
  }
  EXPECT_EQ(lay_out_picture({0, 600}, 640, 480, Scaling::Sharp), PictureLayout{});
}

TEST(PictureLayout, IntegerTakesWholeFactorsOnBothAxes) {
  struct Case {
    WindowSize window;
    int width, height;
    Rect picture;
  } cases[] = {
      {{1328, 1008}, 640, 480, {24, 24, 1280, 960}},
      {{1920, 1080}, 640, 480, {320, 60, 1280, 960}},  // 2 x, black around
      {{1000, 750}, 640, 480, {180, 135, 640, 480}},
      // 200 lines: the columns' factor closest to 4:3 with the rows'.
      {{1328, 1008}, 320, 200, {184, 104, 960, 800}},   // 3 x 4
      {{1328, 1008}, 640, 200, {24, 104, 1280, 800}},   // 2 x 4
      {{3840, 2160}, 320, 200, {640, 80, 2560, 2000}},  // 8 x 10
      // Less than one whole factor: the 4:3 fit, so nothing is cut off.
      {{600, 450}, 640, 480, {14, 11, 571, 428}},
  };
  for (const Case& c : cases) {
    const PictureLayout l = lay_out_picture(c.window, c.width, c.height, Scaling::Integer);
    EXPECT_EQ(l.picture, c.picture)
        << c.width << "x" << c.height << " in " << c.window.width << "x" << c.window.height;
    // The band goes round whatever the picture's size.
    const int b = band_thickness(l.picture.h);
    EXPECT_EQ(l.framed,
              (Rect{l.picture.x - b, l.picture.y - b, l.picture.w + 2 * b, l.picture.h + 2 * b}));
  }
}

}  // namespace
}  // namespace vornak
