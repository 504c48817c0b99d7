// The custom menu: its flash, rows and colours, the questions and the refusal of numbers
// that could not be drawn, and the custom ball it shows.
#include "screens/custom/custom_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/key_script.h"
#include "host/sim/sim_host.h"
#include "screens/custom/custom_screens.h"
#include "screens/frame_screens.h"
#include "support/picture_compare.h"
#include "support/random_model.h"
#include "support/screen_rig.h"
#include "support/screen_text.h"

namespace vornak {
namespace {

using test::cell_attribute;
using test::kOutOfScript;
using test::kToMainMenu;
using test::RandomModel;
using test::run_screen;
using test::screen_row;

// A program state on a watched simulated host, in mode 2 as the main menu leaves it.
struct CustomBench {
  // The state is built on sim, so sim has to be declared before it. The observer is set after the
  // mode change, so busy_frames records what the screen under test offers.
  explicit CustomBench(std::string_view script) : sim(parse_key_script(script)), state(sim) {
    state.console.display.set_screen_mode(2);
    sim.set_busy_observer([this](const Frame& frame) { busy_frames.push_back(take_shot(frame)); });
  }
  // The host keeps one shot for each reply it is asked for, in script order, as the screen stood
  // before that reply was typed. Shot n thus belongs to reply n, counted from 0.
  const Shot& shot(std::size_t n) const { return sim.shots().at(n); }

  SimHost sim;
  ProgramState state;
  std::vector<Shot> busy_frames;
};

// Checks a shot taken at the menu prompt, before the choice is typed. It leaves the background
// colour out, because that depends on the last random flash.
void expect_menu(const Shot& shot) {
  EXPECT_EQ(shot.mode, 12);
  EXPECT_EQ(screen_row(shot, 1), std::string(19, ' ') + "Custom Menu");
  EXPECT_EQ(cell_attribute(shot, 1, 20), 5);
  EXPECT_EQ(screen_row(shot, 2), "");
  const char* const options[] = {"(A) Change Color of Your Vornak",
                                 "(B) Change Size of Your Vornak", "(C) Use custom Vornak",
                                 "(D) Main Menu"};
  for (int row = 3; row <= 6; ++row) {
    EXPECT_EQ(screen_row(shot, row), std::string(14, ' ') + options[row - 3]);
    EXPECT_EQ(cell_attribute(shot, row, 15), 10);
  }
  // screen_row drops trailing blanks, so the prompt's last space needs screen_text with a fixed
  // width: 9 blanks and 23 characters make 32.
  EXPECT_EQ(test::screen_text(shot, 7, 1, 32), std::string(9, ' ') + "Enter your selection ? ");
  EXPECT_EQ(cell_attribute(shot, 7, 10), 10);
}

TEST(CustomMenu, FlashesFortyTimesThenShowsTheMenu) {
  CustomBench rig("D\n");
  // The model has to copy the random state before the menu runs, since the menu's own draws move
  // it on.
  RandomModel model{rig.state.console.random.state};
  std::vector<int> reds;
  // The product is cut, not rounded: a draw of 0.99 gives 11.88 and so a red of 11.
  for (int pass = 0; pass < 40; ++pass) reds.push_back(static_cast<int>(model.next() * 12));

  EXPECT_EQ(run_screen([&] { CustomMenu(rig.state); }), kToMainMenu);
  ASSERT_EQ(rig.sim.shots().size(), 1u);
  expect_menu(rig.shot(0));
  EXPECT_EQ(rig.shot(0).colours[0], (Rgb6{static_cast<std::uint8_t>(reds.back()), 0, 0}))
      << "the last flash colour stays as the background";
  // Equal states after the run also rule out extra draws elsewhere in the menu, which would shift
  // every later random choice.
  EXPECT_EQ(rig.state.console.random.state, model.state) << "one draw per pass";

  ASSERT_EQ(rig.busy_frames.size(), 40u) << "each pass offered to the screen";
  for (std::size_t pass = 0; pass < 40; ++pass) {
    const Shot& frame = rig.busy_frames[pass];
    EXPECT_EQ(frame.colours[0], (Rgb6{static_cast<std::uint8_t>(reds[pass]), 0, 0}));
    int lit = 0;
    // Pixels hold colour numbers, so a cleared screen is all 0 whatever red colour 0 is showing at
    // the time.
    for (const std::uint8_t a : frame.pixels) lit += a != 0;
    EXPECT_EQ(lit, 0) << "pass " << pass << " shows a cleared screen";
  }
}

TEST(CustomMenu, UnknownChoicesShowTheFlashAndTheMenuAgain) {
  // An empty line, x and E are refused, and the lower-case d leaves. That makes four menus, each
  // with its own 40 flashes, hence 160 busy frames.
  CustomBench rig("\nx\nE\nd\n");
  EXPECT_EQ(run_screen([&] { CustomMenu(rig.state); }), kToMainMenu);
  ASSERT_EQ(rig.sim.shots().size(), 4u);
  for (std::size_t n = 0; n < 4; ++n) expect_menu(rig.shot(n));
  EXPECT_EQ(rig.busy_frames.size(), 160u);
}

TEST(AskColours, ClearsTheScreenAndStoresBothColours) {
  CustomBench rig("a\n4\n14\nD\n");
  EXPECT_EQ(run_screen([&] { CustomMenu(rig.state); }), kToMainMenu);
  EXPECT_EQ(rig.state.ball_style.outer_color, 4);
  EXPECT_EQ(rig.state.ball_style.inner_color, 14);
  // Shot 0 is the menu, shot 1 the outer question and shot 2 the inner one, so the first answer is
  // visible here and the second is not yet typed.
  const Shot& second = rig.shot(2);
  EXPECT_EQ(screen_row(second, 1), "what color do you want the outer circle to be 1 to 256? 4");
  EXPECT_EQ(cell_attribute(second, 1, 1), 10);
  EXPECT_EQ(screen_row(second, 2), "what color do you want the inner circle to be 1 to 256?");
  EXPECT_EQ(screen_row(second, 3), "");
  expect_menu(rig.shot(3));
}

TEST(AskSizes, AsksBelowTheMenuAndStoresBothSizes) {
  CustomBench rig("B\n300\n\nD\n");
  EXPECT_EQ(run_screen([&] { CustomMenu(rig.state); }), kToMainMenu);
  EXPECT_EQ(rig.state.ball_style.outer_size, 300);
  EXPECT_EQ(rig.state.ball_style.inner_size, 0) << "an empty answer stores 0";
  const Shot& second = rig.shot(2);
  // Unlike the colour questions, these leave the menu standing. Its prompt is on row 7, so the
  // first question falls on row 8.
  EXPECT_EQ(screen_row(second, 6), std::string(14, ' ') + "(D) Main Menu");
  EXPECT_EQ(screen_row(second, 7), std::string(9, ' ') + "Enter your selection ? B");
  EXPECT_EQ(screen_row(second, 8), "what size do you want the outer circle to be 60 to 360? 300");
  EXPECT_EQ(screen_row(second, 9), "what size do you want the inner circle to be 1 to 59?");
}

TEST(DrawableNumbers, RefuseOnlyWhatCouldNotBeDrawn) {
  // A number is judged by the whole number it rounds to, which must fit in 16 signed bits: 32767.4
  // gives 32767 and passes, 32767.5 gives 32768 and fails. A size must also not be below zero
  // before rounding, so -0.3 is refused although it would round to 0, while -0.0 passes.
  const struct {
    float value;
    bool size, colour;
  } cases[] = {
      {0, true, true},          {-0.0f, true, true},       {360, true, true},
      {1e-6f, true, true},      {-0.3f, false, true},      {-1, false, true},
      {-32768.4f, false, true}, {-32768.6f, false, false}, {32767.4f, true, true},
      {32767.5f, false, false}, {40000, false, false},     {1e30f, false, false},
      {-1e30f, false, false},   {256, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drawable_size(c.value), c.size) << c.value;
    EXPECT_EQ(drawable_colour(c.value), c.colour) << c.value;
  }
}

TEST(AskColours, ANumberThatCouldNotBeDrawnIsAskedForAgain) {
  // Only the refused question is repeated: the outer 4 is kept, 40000 is refused, and -14 is
  // accepted because a colour may be negative. Shot 3 is therefore the second asking of the inner
  // colour.
  CustomBench rig("A\n4\n40000\n-14\nD\n");
  EXPECT_EQ(run_screen([&] { CustomMenu(rig.state); }), kToMainMenu);
  EXPECT_EQ(rig.state.ball_style.outer_color, 4);
  EXPECT_EQ(rig.state.ball_style.inner_color, -14) << "stored as typed";
  const Shot& again = rig.shot(3);
  EXPECT_EQ(screen_row(again, 1), "what color do you want the outer circle to be 1 to 256? 4");
  EXPECT_EQ(screen_row(again, 2), "what color do you want the inner circle to be 1 to 256? 40000");
  EXPECT_EQ(screen_row(again, 3), "Bad Data");
  EXPECT_EQ(screen_row(again, 4), "what color do you want the inner circle to be 1 to 256?");
}

TEST(AskSizes, ANegativeOrHugeSizeIsAskedForAgain) {
  // Two refusals come before 200 is taken, so the inner question is reply 4. Each refusal uses two
  // rows, the question with its answer and then Bad Data, which moves the next question from row 8
  // to 10 and then 12.
  CustomBench rig("B\n-1\n32767.5\n200\n10.5\nD\n");
  EXPECT_EQ(run_screen([&] { CustomMenu(rig.state); }), kToMainMenu);
  EXPECT_EQ(rig.state.ball_style.outer_size, 200);
  // The fraction is kept in the stored size; 10.5 is exact in a float, so plain equality holds.
  EXPECT_EQ(rig.state.ball_style.inner_size, 10.5f);
  const Shot& shot = rig.shot(4);
  EXPECT_EQ(screen_row(shot, 8), "what size do you want the outer circle to be 60 to 360? -1");
  EXPECT_EQ(screen_row(shot, 9), "Bad Data");
  EXPECT_EQ(screen_row(shot, 10),
            "what size do you want the outer circle to be 60 to 360? 32767.5");
  EXPECT_EQ(screen_row(shot, 11), "Bad Data");
  EXPECT_EQ(screen_row(shot, 12), "what size do you want the outer circle to be 60 to 360? 200");
  EXPECT_EQ(screen_row(shot, 13), "what size do you want the inner circle to be 1 to 59?");
}

TEST(CustomMenu, ABallNeverSetIsABlankScreen) {
  // C is chosen with no colours or sizes given before it. The replies after it are a question, N
  // to leave the ball, and D to leave the menu that returns.
  CustomBench rig("C\nq\nN\nD\n");
  EXPECT_EQ(run_screen([&] { CustomMenu(rig.state); }), kToMainMenu);
  const Shot& ball = rig.shot(1);
  EXPECT_EQ(ball.colours[0], (Rgb6{1, 0, 0}));
  int lit = 0;
  // Only rows 1 to 24 are searched, 16 pixels each, because the prompt starts on row 25.
  for (int y = 0; y < 16 * 24; ++y) {
    for (int x = 0; x < 640; ++x) lit += ball.at(x, y) != 0;
  }
  EXPECT_EQ(lit, 0) << "nothing above the prompts";
  EXPECT_EQ(screen_row(ball, 25), "what do you want to ask the Vornak?");
  expect_menu(rig.shot(3));
}

TEST(CustomMenu, TheCustomBallRedrawsTheSameAndReturnsToTheMenu) {
  // Replies 0 to 5 set the colours and sizes, reply 6 opens the ball, and 7 and 9 are the two
  // questions with Y between them. N then leads to the menu at shot 11.
  CustomBench rig("A\n4\n14\nB\n300\n50\nC\nq\nY\nq\nN\nD\n");
  EXPECT_EQ(run_screen([&] { CustomMenu(rig.state); }), kToMainMenu);
  ASSERT_EQ(rig.sim.shots().size(), 12u);
  const Shot& first = rig.shot(7);
  const Shot& redrawn = rig.shot(9);
  EXPECT_TRUE(test::shots_equal(first, redrawn)) << "the redraw after Y looks the same";
  // The samples lie left of the centre (330, 200) at distances 30, 150 and 50: inside the inner
  // radius 50, between it and the outer radius 300, and on the inner outline.
  EXPECT_EQ(first.at(330 - 30, 200), 14) << "the inner disc";
  EXPECT_EQ(first.at(330 - 150, 200), 4) << "the ring";
  EXPECT_EQ(first.at(330 - 50, 200), 4) << "the inner outline in the ring's colour";
  // From (330, 200) to (5, 5) is about 379, well beyond the radius of 300.
  EXPECT_EQ(first.at(5, 5), 0) << "the corner beyond the outer circle";
  expect_menu(rig.shot(11));
}

}  // namespace
}  // namespace vornak
