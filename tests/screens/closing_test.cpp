// The closing sequence, round by round and as a whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "host/common/key_script.h"
#include "host/sim/sim_host.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"
#include "support/picture_compare.h"
#include "support/screen_checks.h"
#include "support/screen_text.h"
#include "support/sim_run.h"

namespace vornak {
namespace {

using test::shows_text;

// Runs the program through the exit choice, keeping the picture after the chosen rounds
// of circles and the one that stands during the pause after them.
struct Closing {
  // The whole program runs inside this constructor, so a test only reads the results. The
  // observers must be set before run_program starts, and they capture this, so they refer to the
  // object at the address where it was built.
  explicit Closing(std::initializer_list<int> wanted)
      : sim(parse_key_script("x\n"), test::at_noon()) {
    // Indexing the map creates an empty Shot under each wanted number. The busy observer fills
    // only entries it finds, so other rounds are counted but not copied.
    for (int k : wanted) rounds[k];
    sim.set_busy_observer([this](const Frame& frame) {
      // Frames in other modes, such as the menu's mode 2, must not count, or the round numbers
      // would be shifted.
      if (frame.mode != 12) return;
      ++total_rounds;
      if (auto it = rounds.find(total_rounds); it != rounds.end()) it->second = take_shot(frame);
    });
    sim.set_wait_observer([this](const Frame& frame, Cycles) {
      // The first wait in mode 12 is the pause after the circles; testing after_circles keeps a
      // later wait from replacing that picture.
      if (frame.mode == 12 && !after_circles) after_circles = take_shot(frame);
    });
    run_program(sim, TitleScreen);
  }
  // Throws std::out_of_range for a round not named to the constructor. A named round that was
  // never reached stays a default Shot.
  const Shot& after(int k) const { return rounds.at(k); }

  SimHost sim;
  std::map<int, Shot> rounds;
  std::optional<Shot> after_circles;
  int total_rounds = 0;
};

double distance(int x, int y, int cx, int cy) {
  return std::hypot(x - cx, y - cy);
}

TEST(ClosingSequence, RoundOneLeavesAWhiteQuarterDiscEdgedInBlue) {
  // Round k is centred on the diagonal at k / 2, with halves rounded to even: round 1 gives 0.5,
  // which becomes 0, so only a quarter of the disc is on the screen.
  const Closing closing({1});
  EXPECT_EQ(closing.total_rounds, 400);
  const Shot& shot = closing.after(1);
  ASSERT_EQ(shot.mode, 12);
  EXPECT_EQ(shot.at(100, 0), 1);
  EXPECT_EQ(shot.at(0, 100), 1);
  int blue = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const double d = distance(x, y, 0, 0);
      const std::uint8_t a = shot.at(x, y);
      // The radius is 100. Pixels between 99 and 101 may be outline, fill or background, since the
      // circle is drawn on whole pixels; the check on the three colours below still covers them.
      if (d < 99) {
        ASSERT_EQ(a, 15) << "(" << x << ", " << y << ")";
      }
      if (d > 101) {
        ASSERT_EQ(a, 0) << "(" << x << ", " << y << ")";
      }
      if (a == 1) ++blue;
      ASSERT_TRUE(a == 0 || a == 1 || a == 15) << "(" << x << ", " << y << ")";
    }
  }
  // Without a minimum count, a picture with no outline at all could pass the loop.
  EXPECT_GT(blue, 100);
}

TEST(ClosingSequence, RoundsFourAndFiveShareACentreAndOnlyRecolourTheOutline) {
  // Round 4 has its centre at 2, and round 5 at 2.5, which rounds to the even 2. The second circle
  // therefore falls exactly on the first.
  const Closing closing({4, 5});
  const Shot& four = closing.after(4);
  const Shot& five = closing.after(5);
  int outline = 0;
  for (int y = 0; y < four.height; ++y) {
    for (int x = 0; x < four.width; ++x) {
      const std::uint8_t a = four.at(x, y), b = five.at(x, y);
      ASSERT_EQ(a == 4, b == 5) << "(" << x << ", " << y << ")";
      if (a != 4) {
        ASSERT_EQ(a, b) << "(" << x << ", " << y << ")";
      }
      if (a == 4) {
        ++outline;
        ASSERT_NEAR(distance(x, y, 2, 2), 100, 1) << "(" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_GT(outline, 100);
  EXPECT_EQ(four.at(2, 2), 15);
}

TEST(ClosingSequence, RoundFifteenPaintsNothing) {
  // Round 14 is centred on (7, 7) and round 15 on (8, 8), as 7.5 rounds to the even 8. That point
  // already lies inside the white disc, so the fill has nothing to do.
  const Closing closing({14, 15});
  const Shot& before = closing.after(14);
  const Shot& after = closing.after(15);
  EXPECT_EQ(before.at(8, 8), 15) << "the start pixel is white already";
  for (int y = 0; y < before.height; ++y) {
    for (int x = 0; x < before.width; ++x) {
      if (before.at(x, y) == after.at(x, y)) continue;
      // Only the new white outline around (8, 8) differs.
      ASSERT_EQ(after.at(x, y), 15) << "(" << x << ", " << y << ")";
      ASSERT_NEAR(distance(x, y, 8, 8), 100, 1) << "(" << x << ", " << y << ")";
    }
  }
}

TEST(ClosingSequence, ColoursWrapAfterRound255) {
  // Rounds 255 and 256 share the centre (128, 128): 127.5 rounds to the even 128.
  const Closing closing({255, 256, 257, 400});
  // x = 228 is the centre 128 plus the radius 100, a point on the outline itself.
  EXPECT_EQ(closing.after(255).at(228, 128), 15) << "colour 255 draws white";
  EXPECT_EQ(closing.after(256).at(228, 128), 1) << "colour 1 again";
  EXPECT_EQ(closing.after(256).at(128, 128), 15);
  EXPECT_EQ(closing.after(257).at(228, 128), 2) << "round 257 has the same centre too";
  // Colours run from 1 to 255 and start over, so round 400 has 400 - 255 = 145. Its centre is
  // (200, 200), and the two points lie on the outline to the right of it and below it.
  EXPECT_EQ(closing.after(400).at(300, 200), 15) << "colour 145 draws white";
  EXPECT_EQ(closing.after(400).at(200, 300), 15);
}

TEST(ClosingSequence, FarewellLineIsBlueAtTheTopLeft) {
  const Closing closing({});
  ASSERT_TRUE(closing.sim.final_shot());
  const Shot& shot = *closing.sim.final_shot();
  EXPECT_TRUE(shows_text(shot, 1, 1, "Thank You for trying this program.", 1))
      << test::screen_dump(shot);
  // Below the farewell row nothing lies further than a radius from the diagonal from
  // (0, 0) to (200, 200), along which the centres moved.
  for (int y = 16; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      // The nearest point of the diagonal to (x, y) is (t, t) with t = (x + y) / 2, held to the
      // stretch the centres covered. For (320, 120), t is 220 and becomes 200; the distance is
      // about 144, so the pixel must be black.
      const double t = std::clamp((x + y) / 2.0, 0.0, 200.0);
      if (std::hypot(x - t, y - t) > 101) {
        ASSERT_EQ(shot.at(x, y), 0) << "(" << x << ", " << y << ")";
      }
    }
  }
}

TEST(ClosingSequence, PicturesMatchTheFixtures) {
  const Closing closing({});
  ASSERT_TRUE(closing.after_circles);
  // This picture is taken before the farewell line is compared in the final one, so a mismatch in
  // the circles shows up apart from one in the text.
  EXPECT_TRUE(test::matches_fixture(*closing.after_circles, "screens/closing_circles.png"));
  ASSERT_TRUE(closing.sim.final_shot());
  EXPECT_TRUE(test::matches_fixture(*closing.sim.final_shot(), "screens/closing.png"));
}

}  // namespace
}  // namespace vornak
