// Asking the ball: where the lines land, the answer's colour and slot from the random
// sequence, and the three ways the loop ends.
#include <gtest/gtest.h>

#include <string>

#include "screens/ball/ball.h"
#include "screens/ball/ball_screens.h"
#include "screens/frame_screens.h"
#include "support/random_model.h"
#include "support/screen_rig.h"
#include "support/screen_text.h"

namespace vornak {
namespace {

using test::ScreenRig;
using test::cell_attribute;
using test::kReturned;
using test::kToMainMenu;
using test::RandomModel;
using test::run_screen;
using test::screen_row;

// A rig with the classic ball up and the classic answers loaded, as AskLoop finds it.
struct AskRig : ScreenRig {
  // The random state is set last, so whatever the setup does, the first draw of AskLoop starts
  // from exactly this value and a RandomModel with the same seed can predict it.
  explicit AskRig(std::string_view script, std::uint32_t random_state = 0x050000)
      : ScreenRig(script) {
    display().set_screen_mode(2);
    LoadClassicAnswers(state);
    state.ball_style = kClassicBallStyle;
    draw_ball_picture(state, BallOutlines::DrawingColour);
    state.console.random.state = random_state;
  }
};

// The model must draw in the same order as the code, colour from 14 first and then slot from 12;
// swapping the two would predict another answer. Comparing the final states also catches an extra
// or missing draw.
TEST(AskLoop, PromptAnswerAndQuestionStandOnRows25To27) {
  for (const std::uint32_t seed : {0x050000u, 1u, 5'825'792u, 16'777'215u, 777u, 123'456u}) {
    AskRig rig("Will it rain\nN", seed);
    RandomModel model{seed};
    const int colour = model.pick(14);
    const int slot = model.pick(12);

    EXPECT_EQ(run_screen([&] { EXPECT_FALSE(AskLoop(rig.state)); }), kReturned);
    const Shot shot = rig.picture();
    EXPECT_EQ(screen_row(shot, 25), "what do you want to ask the Vornak? Will it rain");
    EXPECT_EQ(cell_attribute(shot, 25, 1), 1);
    // The prompt with its trailing space takes 36 columns, so the typed text begins in column 37.
    EXPECT_EQ(cell_attribute(shot, 25, 37), 1) << "the typed question";
    EXPECT_EQ(screen_row(shot, 26), rig.state.answers.slot(slot)) << "seed " << seed;
    EXPECT_EQ(cell_attribute(shot, 26, 1), colour) << "seed " << seed;
    EXPECT_EQ(screen_row(shot, 27), "do you want to ask again (Y or N)? N");
    EXPECT_EQ(cell_attribute(shot, 27, 1), 15);
    EXPECT_EQ(screen_row(shot, 28), "");
    EXPECT_EQ(rig.display().foreground(), 15);
    EXPECT_EQ(rig.state.console.random.state, model.state) << "two draws per answer";
  }
}

// The model starts from a copy of the rig's state and is stepped beside it, so each of the 2000
// answers is predicted before it is shown. Bit n of a mask records that n was drawn: bits 1 to 14
// make 0x7FFE and bits 1 to 12 make 0x1FFE.
TEST(ShowAnswer, EveryColourAndSlotComesUpAndNeverColour0Or15) {
  ScreenRig rig;
  rig.display().set_screen_mode(12);
  LoadClassicAnswers(rig.state);
  RandomModel model{rig.state.console.random.state};
  std::uint32_t colours = 0, slots = 0;
  for (int n = 0; n < 2000; ++n) {
    // Each answer is put back on row 26, over the one before. That is why the comparison below
    // stops at the answer's own length: the tail of a longer one may still stand behind it.
    rig.display().locate(26, 1);
    const int colour = model.pick(14), slot = model.pick(12);
    colours |= 1u << colour, slots |= 1u << slot;
    ShowAnswer(rig.state);
    ASSERT_EQ(rig.display().foreground(), colour);
    ASSERT_EQ(screen_row(rig.picture(), 26).substr(0, rig.state.answers.slot(slot).size()),
              rig.state.answers.slot(slot));
  }
  EXPECT_EQ(colours, 0x7FFEu) << "colours 1 to 14";
  EXPECT_EQ(slots, 0x1FFEu) << "slots 1 to 12, 11 as well as 1";
}

TEST(AskLoop, RepliesYAndNInEitherCase) {
  const struct {
    const char* reply;
    bool again;
  } cases[] = {{"Y", true}, {"y", true}, {"  y ", true}, {"N", false}, {"n", false}};
  for (const auto& c : cases) {
    AskRig rig(std::string("q\n") + c.reply);
    // Starting from the opposite value makes the test fail if the loop never delivers a result.
    bool again = !c.again;
    EXPECT_EQ(run_screen([&] { again = AskLoop(rig.state); }), kReturned) << c.reply;
    EXPECT_EQ(again, c.again) << c.reply;
  }
}

// The whole reply has to match, not its first letter, so "yes" and "YN" are refused like an empty
// line. The loop then leaves for the main menu instead of returning a value.
TEST(AskLoop, AnyOtherReplySaysBadDataAndGoesToTheMainMenu) {
  for (const char* reply : {"", "yes", "no", "x", "YN"}) {
    AskRig rig(std::string("q\n") + reply + "\n");
    EXPECT_EQ(run_screen([&] { AskLoop(rig.state); }), kToMainMenu) << reply;
    const Shot shot = rig.picture();
    EXPECT_EQ(screen_row(shot, 28), "BAD DATA") << reply;
    EXPECT_EQ(cell_attribute(shot, 28, 1), 15);
  }
}

TEST(AskLoop, AnEmptyQuestionStillGetsAnAnswer) {
  AskRig rig("\nN");
  RandomModel model{rig.state.console.random.state};
  // The colour is not checked, but its draw must be made so that the next one yields the slot.
  model.pick(14);
  const int slot = model.pick(12);
  AskLoop(rig.state);
  EXPECT_EQ(screen_row(rig.picture(), 26), rig.state.answers.slot(slot));
}

// After the 36 columns of the prompt, 44 of the 50 characters fit on an 80-column row. The other 6
// wrap to row 26 and push the answer to 27 and the next prompt to 28.
TEST(AskLoop, AFiftyCharacterQuestionMovesTheRestDownARow) {
  const std::string question(50, 'q');
  AskRig rig(question + "\nN");
  RandomModel model{rig.state.console.random.state};
  model.pick(14);
  const int slot = model.pick(12);
  AskLoop(rig.state);
  const Shot shot = rig.picture();
  EXPECT_EQ(screen_row(shot, 25), "what do you want to ask the Vornak? " + question.substr(0, 44));
  EXPECT_EQ(screen_row(shot, 26), question.substr(44));
  EXPECT_EQ(screen_row(shot, 27), rig.state.answers.slot(slot));
  EXPECT_EQ(screen_row(shot, 28), "do you want to ask again (Y or N)? N");
}

// A plain rig has no answers loaded and no ball drawn. The empty answer still uses up its row, so
// the next prompt stays on row 27.
TEST(AskLoop, AnEmptyTableGivesAnEmptyAnswerRow) {
  ScreenRig rig("q\nN");
  rig.display().set_screen_mode(12);
  AskLoop(rig.state);
  const Shot shot = rig.picture();
  EXPECT_EQ(screen_row(shot, 26), "");
  EXPECT_EQ(screen_row(shot, 27), "do you want to ask again (Y or N)? N");
}

}  // namespace
}  // namespace vornak
