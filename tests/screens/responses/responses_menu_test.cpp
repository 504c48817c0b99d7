// The responses menu and the two editing screens: their rows, their texts and where each
// reply leads.
#include <gtest/gtest.h>

#include <string>

#include "screens/ball/ball_screens.h"
#include "screens/frame_screens.h"
#include "screens/responses/responses_screens.h"
#include "support/picture_compare.h"
#include "support/screen_rig.h"
#include "support/screen_text.h"

namespace vornak {
namespace {

using test::ScreenRig;
using test::kOutOfScript;
using test::kReturned;
using test::kToMainMenu;
using test::kToResponsesMenu;
using test::run_screen;
using test::screen_row;

// A rig in mode 2, as the responses menu is reached from the main menu.
struct MenuBench : ScreenRig {
  // Tests of the list pass mode 12, where its 24 rows and the question below them fit without
  // scrolling.
  explicit MenuBench(std::string_view script, int mode = 2) : ScreenRig(script) {
    display().set_screen_mode(mode);
    // Known texts in all twelve slots let a test tell a changed answer from an untouched one.
    LoadClassicAnswers(state);
  }
  // Shots are counted from 0, one for each time the screen waits for input, taken before the reply
  // is typed. Asking for a wait that never happened throws, which fails the test.
  const Shot& shot(std::size_t n) const { return sim.shots().at(n); }
};

const char* const kMenu[] = {"(A) Use currently saved responses", "(B) Change responses",
                             "(C) Change a response", "(D) Main menu", "(E) Save responses"};

// An empty reply stands for the prompt still waiting, where row 6 ends at the question mark. Row 7
// must be empty, so a message left below the prompt is caught too.
void expect_menu(const Shot& shot, std::string_view reply) {
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(screen_row(shot, row), kMenu[row - 1]);
  EXPECT_EQ(screen_row(shot, 6),
            reply.empty() ? "Enter a letter?" : "Enter a letter? " + std::string(reply));
  EXPECT_EQ(screen_row(shot, 7), "");
}

TEST(ResponsesMenu, ShowsFiveLinesAndThePromptOnRow6) {
  MenuBench rig("D\n");
  EXPECT_EQ(run_screen([&] { ResponsesMenu(rig.state); }), kToMainMenu);
  ASSERT_EQ(rig.sim.shots().size(), 1u);
  expect_menu(rig.shot(0), "");
  // The only shot was taken before the reply, so the typed D is seen in the picture left after the
  // screen has ended.
  expect_menu(rig.picture(), "D");
}

TEST(ResponsesMenu, AnUnknownReplyShowsTheMenuAgainOnAClearedScreen) {
  // "bb" and "A." begin with valid letters and are still refused, so the whole reply counts and
  // not just its first character. The lower-case d then leaves the menu.
  for (const char* reply : {"bb", "", "x", "F", "A."}) {
    MenuBench rig(std::string(reply) + "\nd\n");
    EXPECT_EQ(run_screen([&] { ResponsesMenu(rig.state); }), kToMainMenu) << reply;
    ASSERT_EQ(rig.sim.shots().size(), 2u);
    expect_menu(rig.shot(1), "");
    EXPECT_TRUE(test::shots_equal(rig.shot(0), rig.shot(1))) << "Bad Data is cleared at once";
  }
}

TEST(ResponsesMenu, LowerCaseAndBlanksChooseTheLetter) {
  // " b " chooses B: the twelve questions follow directly below the prompt.
  MenuBench rig(" b \n");
  // The script ends after the b, so the run stops at the first question for a text, and shot 1
  // shows the screen at that moment.
  EXPECT_EQ(run_screen([&] { ResponsesMenu(rig.state); }), kOutOfScript);
  ASSERT_EQ(rig.sim.shots().size(), 2u);
  EXPECT_EQ(screen_row(rig.shot(1), 7), "what do you want response # 1  to be");
  EXPECT_EQ(screen_row(rig.shot(1), 8), "?");
}

std::string twelve_replies(std::string_view prefix) {
  std::string lines;
  for (int k = 1; k <= 12; ++k) lines += std::string(prefix) + std::to_string(k) + "\n";
  return lines;
}

TEST(ChangeAllResponses, AsksTwelveTimesStoresEachAndContinuesIntoChangeOne) {
  // The twelve replies are followed by two more for ChangeOneResponse: 0 as the number, and the
  // text that it still asks for before going back to the menu.
  MenuBench rig(twelve_replies("New ") + "0\nignored\n", 12);
  EXPECT_EQ(run_screen([&] { ChangeAllResponses(rig.state); }), kToResponsesMenu);
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(rig.state.answers.slot(k), "New " + std::to_string(k));
    const Shot& shot = rig.shot(static_cast<std::size_t>(k - 1));
    // Each question takes two rows, the text and then the reply, so answer 1 is asked on rows 1
    // and 2 and answer 12 on rows 23 and 24.
    const int row = 2 * k - 1;
    EXPECT_EQ(screen_row(shot, row), "what do you want response #" +
                                         std::string(k < 10 ? " " : " ") + std::to_string(k) +
                                         "  to be");
    EXPECT_EQ(screen_row(shot, row + 1), "?");
  }
  // ChangeOneResponse lists the new answers at once.
  const Shot& list = rig.shot(12);
  EXPECT_EQ(screen_row(list, 1), " 1");
  EXPECT_EQ(screen_row(list, 2), "New 1");
  EXPECT_EQ(screen_row(list, 23), " 12");
  EXPECT_EQ(screen_row(list, 24), "New 12");
  EXPECT_EQ(screen_row(list, 25), "Which number would you like to change??");
}

TEST(ChangeAllResponses, AnEmptyReplyEmptiesTheSlot) {
  // The second line is empty and there are exactly twelve replies, so the run ends at the number
  // question that follows. Slot 12 holding "l" shows that the empty reply used up its own turn and
  // shifted nothing.
  MenuBench rig("a\n\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\n", 12);
  EXPECT_EQ(run_screen([&] { ChangeAllResponses(rig.state); }), kOutOfScript);
  EXPECT_EQ(rig.state.answers.slot(2), "");
  EXPECT_EQ(rig.state.answers.slot(12), "l");
}

TEST(ChangeOneResponse, ListsTheAnswersWithTheirNumbers) {
  MenuBench rig("", 12);
  // An empty answer must still take its row: number 5 is on row 9, row 10 is blank, and answer 12
  // stays on row 24.
  rig.state.answers.set_slot(5, "");
  EXPECT_EQ(run_screen([&] { ChangeOneResponse(rig.state); }), kOutOfScript);
  const Shot& shot = rig.shot(0);
  EXPECT_EQ(screen_row(shot, 1), " 1");
  EXPECT_EQ(screen_row(shot, 2), "Ask again later");
  EXPECT_EQ(screen_row(shot, 9), " 5");
  EXPECT_EQ(screen_row(shot, 10), "");
  EXPECT_EQ(screen_row(shot, 24), "Better not tell you now");
}

TEST(ChangeOneResponse, InMode2TheListScrollsItsFirstRowOff) {
  MenuBench rig("");
  run_screen([&] { ChangeOneResponse(rig.state); });
  const Shot& shot = rig.shot(0);
  // Everything stands one row higher than in mode 12: the number 1 has gone off the top, and the
  // question is on row 24 instead of 25.
  EXPECT_EQ(screen_row(shot, 1), "Ask again later");
  EXPECT_EQ(screen_row(shot, 23), "Better not tell you now");
  EXPECT_EQ(screen_row(shot, 24), "Which number would you like to change??");
}

TEST(ChangeOneResponse, ZeroAsksForTheTextThenDropsIt) {
  MenuBench rig("0\nthrown away\n", 12);
  EXPECT_EQ(run_screen([&] { ChangeOneResponse(rig.state); }), kToResponsesMenu);
  const Shot shot = rig.picture();
  EXPECT_EQ(screen_row(shot, 25), "Which number would you like to change?? 0");
  EXPECT_EQ(screen_row(shot, 26), "what do you want # 0  to say");
  EXPECT_EQ(screen_row(shot, 27), "? thrown away");
  // A second rig with freshly loaded answers supplies the expected texts, so all twelve slots can
  // be checked without repeating them here.
  ScreenRig classic;
  LoadClassicAnswers(classic.state);
  for (int k = 1; k <= 12; ++k)
    EXPECT_EQ(rig.state.answers.slot(k), classic.state.answers.slot(k));
}

TEST(ChangeOneResponse, TheNumberIsShownAsTypedAndRoundedToItsSlot) {
  // Halves go to the even neighbour: 2.5 names slot 2, 3.5 names slot 4, and 12.5 still names slot
  // 12. The number's value is shown, not the typed characters, so 0.5e1 appears as 5.
  const struct {
    const char* typed;
    const char* shown;
    int slot;
  } cases[] = {{"2.5", " 2.5", 2},    {"3.5", " 3.5", 4}, {"12.4", " 12.4", 12},
               {"12.5", " 12.5", 12}, {"1", " 1", 1},     {"0.5e1", " 5", 5}};
  for (const auto& c : cases) {
    MenuBench rig(std::string(c.typed) + "\nChanged\nN\n", 12);
    EXPECT_EQ(run_screen([&] { ChangeOneResponse(rig.state); }), kReturned) << c.typed;
    EXPECT_EQ(rig.state.answers.slot(c.slot), "Changed") << c.typed;
    // At the yes/no question, before its line end scrolls the screen.
    const Shot& shot = rig.shot(2);
    EXPECT_EQ(screen_row(shot, 26), "what do you want #" + std::string(c.shown) + "  to say");
    EXPECT_EQ(screen_row(shot, 27), "? Changed");
    EXPECT_EQ(screen_row(shot, 28), "") << "an empty line before the question";
    EXPECT_EQ(screen_row(shot, 29), "Do you want to try another (Y or N)?");
  }
}

TEST(ChangeOneResponse, ANumberNamingNoSlotIsRefusedBeforeTheText) {
  // These lie outside the slots after rounding: 12.6 becomes 13, while 0.4 and 0.5 become 0. Only
  // a typed 0 gets as far as the text question, so a fraction that rounds to 0 must be told apart
  // from it.
  for (const char* typed : {"13", "-3", "0.4", "0.5", "12.6", "40000", "-1e30", "&HFFFF"}) {
    MenuBench rig(std::string(typed) + "\n7\nSeven\nN\n", 12);
    EXPECT_EQ(run_screen([&] { ChangeOneResponse(rig.state); }), kReturned) << typed;
    // Four waits are the refused number, the 7, its text and the yes/no question. Were a text
    // asked for after the refused number, the 7 would be taken as that text.
    ASSERT_EQ(rig.sim.shots().size(), 4u) << typed;
    // At the text prompt: the refused number, "Bad Data", the slot question again.
    const Shot& shot = rig.shot(2);
    EXPECT_EQ(screen_row(shot, 25),
              "Which number would you like to change?? " + std::string(typed));
    EXPECT_EQ(screen_row(shot, 26), "Bad Data");
    EXPECT_EQ(screen_row(shot, 27), "Which number would you like to change?? 7");
    EXPECT_EQ(screen_row(shot, 28), "what do you want # 7  to say");
    EXPECT_EQ(screen_row(shot, 29), "?");
    EXPECT_EQ(rig.state.answers.slot(7), "Seven");
  }
}

TEST(ChangeOneResponse, TheYesNoQuestionLeadsOnOrAsksAgain) {
  {
    // Y jumps to the responses menu, while N in either case simply returns to the caller.
    MenuBench rig("1\none\nY\n", 12);
    EXPECT_EQ(run_screen([&] { ChangeOneResponse(rig.state); }), kToResponsesMenu);
  }
  {
    MenuBench rig("1\none\nx\nmaybe\nn\n", 12);
    EXPECT_EQ(run_screen([&] { ChangeOneResponse(rig.state); }), kReturned);
    // Each refusal stays visible above the question asked again; the rows scroll up.
    const Shot& shot = rig.shot(4);
    EXPECT_EQ(screen_row(shot, 25), "Do you want to try another (Y or N)? x");
    EXPECT_EQ(screen_row(shot, 26), "Bad Data");
    EXPECT_EQ(screen_row(shot, 27), "Do you want to try another (Y or N)? maybe");
    EXPECT_EQ(screen_row(shot, 28), "Bad Data");
    EXPECT_EQ(screen_row(shot, 29), "Do you want to try another (Y or N)?");
  }
}

TEST(ResponsesMenu, ChoicesThatReturnEndInBadDataAndTheMenuAgain) {
  // C, then N at the yes/no question: back in the menu, which D leaves.
  MenuBench rig("C\n3\nThree\nN\nD\n");
  EXPECT_EQ(run_screen([&] { ResponsesMenu(rig.state); }), kToMainMenu);
  EXPECT_EQ(rig.state.answers.slot(3), "Three");
  // The last wait is the menu's own prompt, drawn on a cleared screen with nothing left from the
  // editing.
  expect_menu(rig.sim.shots().back(), "");
}

}  // namespace
}  // namespace vornak
