// Full screen and back: the window returns to its own size and place, maximised if it was.
#include "host/sdl/window_placement.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

constexpr Placement kNormal{100, 80, 1328, 1008, false};
constexpr Placement kMaximised{0, 19, 1920, 1061, true};
constexpr Placement kFull{0, 0, 1920, 1080, false};

TEST(WindowPlacement, LeavingFullScreenGoesBackToTheWindowsOwnPlace) {
  WindowPlacement p;
  p.observe({50, 50, 664, 504, false}, 0);
  p.observe(kNormal, 10);  // moved and resized by the user
  p.enter(kNormal, 20);
  EXPECT_TRUE(p.full_screen());
  p.observe(kFull, 30);  // what full screen looks like is no normal size
  EXPECT_EQ(p.leave(40), kNormal);
  EXPECT_FALSE(p.full_screen());
}

TEST(WindowPlacement, AMaximisedWindowComesBackMaximisedWithItsOwnSizeKept) {
  WindowPlacement p;
  p.observe(kNormal, 0);
  p.observe(kMaximised, 10);
  EXPECT_EQ(p.normal(), kNormal);  // maximising is not a size of its own
  p.enter(kMaximised, 20);
  Placement back = kNormal;
  back.maximised = true;
  EXPECT_EQ(p.leave(30), back);
  // On the way back SDL and the window manager pass through other sizes.
  p.observe({0, 19, 1920, 1061, false}, 40);
  p.observe({100, 80, 1328, 1008, false}, 50);
  EXPECT_TRUE(p.settling(50));
  p.observe(kMaximised, 60);  // arrived
  EXPECT_FALSE(p.settling(60));
  EXPECT_EQ(p.normal(), kNormal);
  // Restored by the user later: the old size again.
  p.observe(kNormal, 5000);
  EXPECT_EQ(p.normal(), kNormal);
}

TEST(WindowPlacement, StepsOnTheWayBackAreNotTheUsersSize) {
  WindowPlacement p;
  p.observe(kNormal, 0);
  p.enter(kNormal, 10);
  EXPECT_EQ(p.leave(20), kNormal);
  p.observe({0, 0, 1920, 1061, false}, 30);  // SDL's own idea of the windowed size
  EXPECT_EQ(p.normal(), kNormal);
  p.observe(kNormal, 40);
  EXPECT_FALSE(p.settling(40));
  // Once settled, a new size is the user's.
  p.observe({100, 80, 800, 600, false}, 50);
  EXPECT_EQ(p.normal(), (Placement{100, 80, 800, 600, false}));
}

TEST(WindowPlacement, AWindowThatNeverArrivesSettlesAfterAWhile) {
  WindowPlacement p;
  p.observe(kNormal, 0);
  p.enter(kNormal, 10);
  p.leave(20);
  const Placement refused{100, 80, 1000, 750, false};  // the window manager would not have it
  p.observe(refused, 30);
  EXPECT_EQ(p.normal(), kNormal);
  p.observe(refused, 20 + WindowPlacement::kSettleMilliseconds);
  EXPECT_EQ(p.normal(), refused);
}

TEST(WindowPlacement, MaximisedFromTheStartComesBackMaximised) {
  WindowPlacement p;
  p.enter(kMaximised, 0);
  const Placement back = p.leave(10);
  EXPECT_TRUE(back.maximised);
  EXPECT_EQ(back.width, kMaximised.width);
}

}  // namespace
}  // namespace vornak
