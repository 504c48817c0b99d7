// The custom ball from the main menu, end to end on the simulated host.
#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "support/sim_run.h"

namespace vornak {
namespace {

using test::run_sim;
using test::shot_at;
using test::waits_at;

TEST(CustomRoad, ColoursAndSizesThenTheBall) {
  const test::SimRun run = run_sim("C\nA\n4\n14\nB\n300\n50\nC\nq\nN\nD\n\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);

  const Shot& ball = shot_at(run, "what do you want to ask the Vornak");
  EXPECT_EQ(ball.mode, 12);
  EXPECT_EQ(ball.colours[0], (Rgb6{1, 0, 0}));
  EXPECT_EQ(ball.at(330 - 40, 200), 14) << "a yellow disc of radius 50";
  EXPECT_EQ(ball.at(330 - 200, 200), 4) << "a red ring out to radius 300";
  EXPECT_EQ(ball.at(330, 120), 4) << "the ring above the disc";
  EXPECT_EQ(ball.at(2, 2), 0) << "the corners lie beyond radius 300";
  EXPECT_EQ(ball.at(330, 200), 0) << "the figure eight over the centre";

  // The answer comes from an empty table: nothing is printed on row 26 (the ring shows
  // through), and the question stands right below it.
  const Shot& asked = shot_at(run, "do you want to ask again (Y or N)");
  EXPECT_EQ(test::screen_text(asked, 27, 1, 35), "do you want to ask again (Y or N)? ");
  EXPECT_EQ(test::cell_attribute(asked, 26, 41), 4);

  EXPECT_EQ(waits_at(run, "Enter your selection "), 4) << "N leads back to the custom menu";
  EXPECT_EQ(waits_at(run, "Enter Selection"), 2);
}

}  // namespace
}  // namespace vornak
