// The title screen and the main menu's backdrop: their timing and their pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/common/key_script.h"
#include "host/sim/sim_host.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"
#include "support/picture_compare.h"
#include "support/random_model.h"
#include "support/screen_checks.h"
#include "support/screen_text.h"
#include "support/sim_run.h"

namespace vornak {
namespace {

using test::RandomModel;
using test::shows_text;

test::SimOptions noon_run() {
  test::SimOptions options;
  options.clock = TimeOfDay{12, 0, 0, 0};
  return options;
}

constexpr Cycles kTick = kSoundTickCycles;

TEST(TitleScreen, TheMenuPromptComesAtTheTickTheTimingsGive) {
  // In sound ticks from start:
  //   disc rounds: round 1's rest starts at 0 and returns at once; round k waits for the
  //     rest of round k - 1 (19 ticks) to be in its last tick, so round 100 returns at
  //     18 + 19 * 98 = 1880, and its own rest runs 1881..1900;
  //   "o6 p12 A": its rest of 99 runs 1900..1999, the call returns at 1998;
  //   "o1 p6 G": A 262 and gap 37 run to 2298, the rest of 199 to 2497, return at 2496;
  //   "o0 p1 F": G 262 and gap 37 run to 2796, the rest of 1200 to 3996, return at 3995;
  //   sleep_seconds(4): 3995 lies in clock tick 124 (of 32 sound ticks), 73 ticks on is
  //     clock tick 197 = sound tick 6304;
  //   the menu's sleep_seconds(1) starts on clock tick 197 and ends 18 ticks on, at
  //     clock tick 215 = sound tick 6880.
  const test::SimRun run = test::run_sim("\n", noon_run());
  ASSERT_FALSE(run.transcript.empty());
  EXPECT_EQ(run.transcript[0], "6880 11 25 Enter Selection");
}

TEST(TitleScreen, EachDiscRoundWaitsForTheRestBeforeIt) {
  SimHost sim(parse_key_script("\n"), test::at_noon());
  std::vector<Cycles> shown;  // when each new title picture was first handed over
  std::uint64_t last_version = 0;
  sim.set_wait_observer([&](const Frame& frame, Cycles) {
    if (frame.mode == 1 && frame.version != last_version) shown.push_back(sim.now());
    last_version = frame.version;
  });
  run_program(sim, TitleScreen);
  ASSERT_GE(shown.size(), 100u);
  EXPECT_EQ(shown[0], 0);
  for (std::size_t k = 1; k < 100; ++k) {
    EXPECT_GE(shown[k] - shown[k - 1], 18 * kTick) << "round " << k + 1;
    EXPECT_LE(shown[k] - shown[k - 1], 19 * kTick) << "round " << k + 1;
  }
}

struct Disc {
  int x, y;
};

// The hundred disc centres the noon seed gives, from an independent model of the generator.
std::vector<Disc> title_discs(RandomModel& random) {
  std::vector<Disc> discs;
  for (int t = 1; t <= 100; ++t) {
    const float x = std::floor(random.next() * 350);
    const float y = std::floor(random.next() * 210);
    discs.push_back({static_cast<int>(x), static_cast<int>(y)});
  }
  return discs;
}

// The title picture as it stands during the title's final pause.
Shot title_picture() {
  SimHost sim(parse_key_script("\n"), test::at_noon());
  Shot title;
  sim.set_wait_observer([&](const Frame& frame, Cycles) {
    if (frame.mode == 1) title = take_shot(frame);
  });
  run_program(sim, TitleScreen);
  return title;
}

bool in_title_text(int x, int y) {
  return (y >= 72 && y < 80 && x >= 72 && x < 168) || (y >= 88 && y < 96 && x >= 72 && x < 152);
}

TEST(TitleScreen, PictureHasTheDiscsWhereTheSeededNumbersPutThem) {
  const Shot title = title_picture();
  ASSERT_EQ(title.mode, 1);
  EXPECT_EQ(title.colours[0], (Rgb6{0, 0, 0})) << "black background after set_color(0, 15)";
  EXPECT_EQ(title.colours[3], (Rgb6{63, 63, 63})) << "palette 1: white";
  EXPECT_TRUE(shows_text(title, 10, 10, "Devor Vornak", 3)) << test::screen_dump(title);
  EXPECT_TRUE(shows_text(title, 12, 10, "By Verenko", 3)) << test::screen_dump(title);

  RandomModel random{test::kNoonRandomState};
  const std::vector<Disc> discs = title_discs(random);
  int filled_centres = 0, isolated = 0;
  for (const Disc& d : discs) {
    if (d.x >= 320 || d.y >= 200 || in_title_text(d.x, d.y)) continue;
    EXPECT_EQ(title.at(d.x, d.y), 3) << "centre (" << d.x << ", " << d.y << ")";
    ++filled_centres;
    // A disc wholly on the screen that touches no other disc and no text: a filled ellipse
    // reaching 10 pixels left and right and 8 up and down.
    bool alone = d.x >= 11 && d.x <= 308 && d.y >= 9 && d.y <= 190;
    for (const Disc& e : discs) {
      if (&e != &d && std::abs(e.x - d.x) <= 22 && std::abs(e.y - d.y) <= 18) alone = false;
    }
    for (int dy = -9; dy <= 9 && alone; ++dy) {
      for (int dx = -11; dx <= 11; ++dx) {
        if (in_title_text(d.x + dx, d.y + dy)) alone = false;
      }
    }
    if (!alone) continue;
    ++isolated;
    const struct {
      int dx, dy;
      std::uint8_t attribute;
    } probes[] = {{-10, 0, 3}, {10, 0, 3}, {-9, 0, 3},  {9, 0, 3},   {0, -8, 3},
                  {0, 8, 3},   {0, -7, 3}, {0, 7, 3},   {-11, 0, 0}, {11, 0, 0},
                  {0, -9, 0},  {0, 9, 0},  {-9, -7, 0}, {9, 7, 0}};
    for (const auto& p : probes) {
      EXPECT_EQ(title.at(d.x + p.dx, d.y + p.dy), p.attribute)
          << "disc (" << d.x << ", " << d.y << ") at offset (" << p.dx << ", " << p.dy << ")";
    }
  }
  EXPECT_GT(filled_centres, 50);
  EXPECT_GT(isolated, 3);

  // Nothing but discs and text: every pixel is 0 or 3, and 0 wherever no disc reaches.
  for (int y = 0; y < title.height; ++y) {
    for (int x = 0; x < title.width; ++x) {
      const std::uint8_t a = title.at(x, y);
      ASSERT_TRUE(a == 0 || a == 3) << "(" << x << ", " << y << ")";
      if (in_title_text(x, y)) continue;
      bool reached = false;
      for (const Disc& d : discs) {
        if (std::abs(x - d.x) <= 10 && std::abs(y - d.y) <= 8) reached = true;
      }
      if (!reached) {
        ASSERT_EQ(a, 0) << "(" << x << ", " << y << ")";
      }
    }
  }
}

TEST(TitleScreen, PictureMatchesTheFixture) {
  EXPECT_TRUE(test::matches_fixture(title_picture(), "screens/title.png"));
}

// The vertical semi-axis of a circle of radius r in mode 2: r * 107 / 256, halves up.
int mode2_height(int r) {
  return (r * 107 + 128) / 256;
}

bool in_menu_text(int x, int y) {
  struct Span {
    int row, first, last;
  };
  constexpr Span spans[] = {{6, 30, 33}, {7, 25, 59},  {8, 25, 42},
                            {9, 25, 41}, {10, 25, 39}, {11, 25, 41}};
  for (const Span& s : spans) {
    if (y >= 8 * (s.row - 1) && y < 8 * s.row && x >= 8 * (s.first - 1) && x < 8 * s.last) {
      return true;
    }
  }
  return false;
}

TEST(MenuBackdrop, CirclesStandWhereTheNumbersAfterTheTitlePutThem) {
  const test::SimRun run = test::run_sim("\n", noon_run());
  ASSERT_FALSE(run.shots.empty());
  const Shot& menu = run.shots[0];
  ASSERT_EQ(menu.mode, 2);

  RandomModel random{test::kNoonRandomState};
  title_discs(random);  // the title's 200 numbers come first
  struct Circle {
    int x, y, r;
  };
  std::vector<Circle> circles;
  for (int round = 1; round <= 100; ++round) {
    const int y = static_cast<int>(std::floor(random.next() * 400)) + 1;
    const int x = static_cast<int>(std::floor(random.next() * 600)) + 1;
    const int r = static_cast<int>(std::floor(random.next() * 15)) + 1;
    circles.push_back({x, y, r});
  }

  int on_screen = 0;
  for (const Circle& c : circles) {
    if (c.y >= 200 || in_menu_text(c.x, c.y)) continue;
    ++on_screen;
    EXPECT_EQ(menu.at(c.x, c.y), 1) << "centre (" << c.x << ", " << c.y << ") r " << c.r;
  }
  EXPECT_GT(on_screen, 30);

  for (int y = 0; y < menu.height; ++y) {
    for (int x = 0; x < menu.width; ++x) {
      const std::uint8_t a = menu.at(x, y);
      ASSERT_LE(a, 1) << "(" << x << ", " << y << ")";
      if (in_menu_text(x, y)) continue;
      bool reached = false;
      for (const Circle& c : circles) {
        if (std::abs(x - c.x) <= c.r && std::abs(y - c.y) <= mode2_height(c.r)) reached = true;
      }
      if (!reached) {
        ASSERT_EQ(a, 0) << "(" << x << ", " << y << ")";
      }
    }
  }
}

TEST(MenuBackdrop, MenuPictureMatchesTheFixture) {
  const test::SimRun run = test::run_sim("\n", noon_run());
  ASSERT_FALSE(run.shots.empty());
  EXPECT_TRUE(test::matches_fixture(run.shots[0], "screens/main_menu.png"));
}

}  // namespace
}  // namespace vornak
