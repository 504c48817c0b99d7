// The classic ball from the main menu, end to end on the simulated host.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/classic_answers.h"
#include "support/picture_compare.h"
#include "support/screen_text.h"
#include "support/sim_run.h"

namespace vornak {
namespace {

using test::run_sim;
using test::screen_row;
using test::shot_at;
using test::waits_at;

using test::kClassic;

// Compares whole strings, so a screen row passes only if it holds one complete answer and nothing
// more.
bool is_classic(std::string_view text) {
  return std::find(kClassic.begin(), kClassic.end(), text) != kClassic.end();
}

TEST(ClassicRoad, BThenNEndsTheProgramWithStatus0) {
  // The replies are the menu choice, the question and the answer to the ask-again prompt. Lower
  // case is used here and capitals in the next test, so both are covered.
  const test::SimRun run = run_sim("b\nWill I win\nn\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);
  EXPECT_TRUE(run.commands.empty()) << "no exit commands: MainMenu returned";
  const Shot& asked = shot_at(run, "do you want to ask again (Y or N)");
  EXPECT_EQ(asked.mode, 12);
  EXPECT_EQ(screen_row(asked, 25), "what do you want to ask the Vornak? Will I win");
  EXPECT_TRUE(is_classic(screen_row(asked, 26))) << screen_row(asked, 26);
  const auto colour = test::cell_attribute(asked, 26, 1);
  ASSERT_TRUE(colour.has_value());
  EXPECT_GE(*colour, 1);
  EXPECT_LE(*colour, 14);

  // Above the prompt the screen is the classic ball exactly.
  Shot ball = shot_at(run, "what do you want to ask the Vornak");
  // Text rows are 16 pixels high, so y = 384 is the top of row 25, where the question stands. This
  // copy is blanked from there down because the fixture is compared with the picture alone.
  for (int y = 16 * 24; y < ball.height; ++y) {
    for (int x = 0; x < ball.width; ++x) ball.pixels[static_cast<std::size_t>(y * 640 + x)] = 0;
  }
  EXPECT_TRUE(test::matches_fixture(ball, "ball_classic.png"));
}

TEST(ClassicRoad, YAsksAgainOnTheSamePicture) {
  const test::SimRun run = run_sim("B\nfirst\nY\nsecond\nN\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(waits_at(run, "what do you want to ask the Vornak"), 2);
  // Occurrences count from 0. The whole screens must agree, so nothing of the first question and
  // answer may be left when the prompt returns.
  EXPECT_TRUE(test::shots_equal(shot_at(run, "what do you want to ask the Vornak", 0),
                                shot_at(run, "what do you want to ask the Vornak", 1)));
}

TEST(ClassicRoad, AnotherReplySaysBadDataAndShowsTheMainMenu) {
  // The final empty reply goes to the main menu that came back. It matches no choice there, so the
  // program ends.
  const test::SimRun run = run_sim("B\nq\nmaybe\n\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(waits_at(run, "Enter Selection"), 2) << "the main menu came back";
  EXPECT_EQ(shot_at(run, "Enter Selection", 1).mode, 2);
}

}  // namespace
}  // namespace vornak
