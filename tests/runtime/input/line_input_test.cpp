// Prompts on the screen: where the prompt, the echo and the messages land, refusals,
// type-ahead, scrolling, the cursor and break.
#include "runtime/input/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/console.h"
#include "runtime/run_failure.h"
#include "support/key_typing.h"
#include "support/prompt_driver.h"
#include "support/screen_text.h"

namespace vornak {
namespace {

using test::ctrl;
using test::keys;

// Runs whole prompts against a console on a simulated host and checks both the value returned and
// the picture left behind. The fixture queues key batches on the PromptDriver; input_text or
// input_number then draws the prompt, collects the keys, echoes them and returns or throws. While
// that call runs, the driver records what a user would have seen at each prompt and at later waits
// for keys, and the tests read these records afterwards. Batches must therefore be queued before
// the call. The break tests share the fixture through a derived class that also checks that no
// keys are left over.
class LineInput : public ::testing::Test {
 protected:
  // The tests count on 80 columns, 25 rows and cells of 8 by 8 pixels unless they choose another
  // mode themselves.
  void SetUp() override { display.set_screen_mode(2); }

  // Each argument is what the user types once the next prompt appears.
  void at_prompts(std::initializer_list<std::vector<KeyEvent>> batches) {
    // Batches are appended, not replaced, so one that a prompt did not use would be typed at the
    // next prompt of the same test.
    for (const auto& b : batches) host.typed_at_prompt.push_back(b);
  }
  Shot shot() { return take_shot(display.frame()); }
  // Rows come back without trailing blanks, so an empty string means a blank row. Use text() where
  // the blanks themselves matter, because it returns exactly the cells asked for.
  std::string row(int r) { return test::screen_row(shot(), r); }
  std::string text(int r, int c, int length) { return test::screen_text(shot(), r, c, length); }
  std::pair<int, int> cursor() { return {display.cursor_row(), display.cursor_column()}; }

  // The order of these three members matters: the console is built from host.sim and display
  // refers into the console, so each must be constructed after the one it uses.
  test::PromptDriver host;
  Console console{host.sim};
  Display& display = console.display;
};

// The prompt, the mark "? " and the reply take 15 + 2 + 1 = 18 cells from column 25. The recorded
// wait has to give the place where the prompt starts, not where the cursor stands after it, and
// its picture has to show the prompt before the reply.
TEST_F(LineInput, PromptStandsWhereTheCursorIsAndTheReplyFollowsTheMark) {
  display.locate(11, 25);
  at_prompts({keys({"b\r"})});
  EXPECT_EQ(input_text(console, "Enter Selection"), "b");
  EXPECT_EQ(text(11, 25, 18), "Enter Selection? b");
  EXPECT_EQ(text(11, 1, 24), std::string(24, ' '));
  EXPECT_EQ(cursor(), std::make_pair(12, 1));

  ASSERT_EQ(host.waits.size(), 1u);
  const test::PromptWait& w = host.waits[0];
  EXPECT_EQ(w.kind, InputWait::Kind::Prompt);
  EXPECT_EQ(w.row, 11);
  EXPECT_EQ(w.column, 25);
  EXPECT_EQ(w.prompt, "Enter Selection");
  EXPECT_EQ(test::screen_row(w.shot, 11), std::string(24, ' ') + "Enter Selection?");
}

TEST_F(LineInput, EmptyPromptShowsOnlyTheMark) {
  display.locate(4, 10);
  at_prompts({keys({"\r"})});
  EXPECT_EQ(input_text(console, ""), "");
  EXPECT_EQ(row(4), std::string(9, ' ') + "?");
  EXPECT_EQ(text(4, 10, 3), "?  ");
}

TEST_F(LineInput, PromptWrapsAtTheEdgeInsteadOfMovingToTheNextRow) {
  display.locate(5, 70);
  at_prompts({keys({"3\r"})});
  EXPECT_EQ(input_number(console, "Which number would you like to change?"), 3);
  EXPECT_EQ(text(5, 70, 11), "Which numbe");
  EXPECT_EQ(row(6), "r would you like to change?? 3");
  EXPECT_EQ(cursor(), std::make_pair(7, 1));
}

TEST_F(LineInput, PromptAfterAFullRowBeginsOnTheNext) {
  display.locate(3, 1);
  display.print_text(std::string(80, '-'), false);  // leaves the wrap pending
  at_prompts({keys({"\r"})});
  input_text(console, "Q");
  EXPECT_EQ(row(4), "Q?");
  ASSERT_EQ(host.waits.size(), 1u);
  // The pending wrap must be carried out before the position is reported, or the host would be
  // told row 3 for a prompt drawn on row 4.
  EXPECT_EQ(host.waits[0].row, 4);
  EXPECT_EQ(host.waits[0].column, 1);
  EXPECT_EQ(cursor(), std::make_pair(5, 1));
}

// The comma ends the item early, which refuses the whole line. The rejected reply stays on the
// screen, a blank row and the message follow, and the second prompt counts as a new wait with its
// own position.
TEST_F(LineInput, RefusedLineIsAskedForAgainAtColumnOne) {
  display.locate(11, 25);
  at_prompts({keys({"a,b\r"}), keys({"ok\r"})});
  EXPECT_EQ(input_text(console, "Enter Selection"), "ok");
  EXPECT_EQ(text(11, 25, 20), "Enter Selection? a,b");
  EXPECT_EQ(row(12), "");
  EXPECT_EQ(row(13), "Redo from start");
  EXPECT_EQ(row(14), "Enter Selection? ok");
  EXPECT_EQ(cursor(), std::make_pair(15, 1));
  ASSERT_EQ(host.waits.size(), 2u);
  EXPECT_EQ(host.waits[1].row, 14);
  EXPECT_EQ(host.waits[1].column, 1);
}

TEST_F(LineInput, RefusedNumbersShowTheirOwnMessageFirst) {
  const struct {
    const char* typed;
    const char* message;  // empty: "Redo from start" alone
  } cases[] = {
      {"1e39", "Overflow"},
      {"1.5%", "Type mismatch"},
      {"40000%", "Type mismatch"},
      {"12abc", ""},
      {"1,2", ""},
      {"abc", ""},
  };
  for (const auto& c : cases) {
    // The cases share one display, so rows left by the previous case would otherwise spoil the
    // checks for blank rows.
    display.clear_screen();
    display.locate(3, 1);
    at_prompts({keys({c.typed, "\r"}), keys({"7\r"})});
    EXPECT_EQ(input_number(console, "N"), 7) << c.typed;
    EXPECT_EQ(row(3), std::string("N? ") + c.typed);
    EXPECT_EQ(row(4), "");
    // Walks down the rows because the extra message shifts everything below it: for "1e39" the new
    // prompt is on row 7 and the cursor ends on row 8, for "abc" they are on 6 and 7.
    int r = 5;
    if (*c.message != 0) {
      EXPECT_EQ(row(r++), c.message) << c.typed;
    }
    EXPECT_EQ(row(r++), "Redo from start") << c.typed;
    EXPECT_EQ(row(r++), "N? 7") << c.typed;
    EXPECT_EQ(cursor(), std::make_pair(r, 1)) << c.typed;
  }
}

TEST_F(LineInput, AcceptedReplies) {
  const struct {
    std::vector<KeyEvent> typed;
    std::string text;
  } texts[] = {
      {keys({"  hello world  \r"}), "hello world"},
      {keys({"     \r"}), ""},
      {keys({"\"Yes, definitely\"\r"}), "Yes, definitely"},
      {keys({"a", Key::Right, Key::Right, "\r"}), "a"},  // Right's blanks are trimmed...
      {keys({"\"a", Key::Right, "\r"}), "a "},           // ...unless the item is quoted
      {keys({"ab", Key::Home, Key::Backspace, "\r"}), "b"},
  };
  for (const auto& c : texts) {
    at_prompts({c.typed});
    EXPECT_EQ(input_text(console, "T"), c.text);
  }
  const struct {
    const char* typed;
    float value;
  } numbers[] = {{"\r", 0}, {"&H10\r", 16}, {"1 2\r", 12}, {" -2.5 \r", -2.5f}, {"5%\r", 5}};
  for (const auto& c : numbers) {
    at_prompts({keys({c.typed})});
    EXPECT_EQ(input_number(console, "N"), c.value) << c.typed;
  }
  // Each reply above must be accepted at its first prompt, with no batch left waiting for another.
  EXPECT_TRUE(host.typed_at_prompt.empty());
}

// The three sources have to be read in order of age: the console's buffer, then keys the host
// still holds, then those typed at the prompt. Any other order would scramble "xyz".
TEST_F(LineInput, KeysTypedAheadCountAsTypedAtThePrompt) {
  console.keys.push({Key::Character, 'x'});  // typed during a pause, already buffered
  host.sim.press({{Key::Character, 'y'}});   // down, not yet collected
  host.sim.press({{Key::Modifier, 0}});      // Shift alone types nothing
  at_prompts({keys({"z\r"})});
  EXPECT_EQ(input_text(console, "Q"), "xyz");
  EXPECT_EQ(row(1), "Q? xyz");
  // The host saw the prompt before any of the typed-ahead characters were shown.
  ASSERT_EQ(host.waits.size(), 1u);
  EXPECT_EQ(test::screen_row(host.waits[0].shot, 1), "Q?");
}

// Prompt and mark take 34 + 2 = 36 cells, so 44 characters fill row 25 and a 45th goes on row 26.
// Enter moves to the row below the cursor, not below the end of the text: after Home it lands on
// row 26 even though the line runs on there. A row filled exactly does not count as wrapped.
TEST_F(LineInput, EnterEndsTheLineFromTheCursorsRow) {
  // The question loop's layout: a 36-cell prompt on row 25 of mode 12.
  const std::string prompt = "what do you want to ask the Vornak";
  const struct {
    std::vector<KeyEvent> typed;
    int next_row;
  } cases[] = {
      {keys({std::string(44, 'q'), "\r"}), 26},  // fills row 25 exactly
      {keys({std::string(45, 'q'), "\r"}), 27},
      {keys({std::string(50, 'q'), "\r"}), 27},
      {keys({std::string(50, 'q'), Key::Home, "\r"}), 26},
      {keys({std::string(50, 'q'), Key::Left, "\r"}), 27},
      {keys({std::string(44, 'q'), Key::Right, "\r"}), 27},
  };
  for (const auto& c : cases) {
    display.set_screen_mode(12);
    display.clear_screen();
    display.locate(25, 1);
    at_prompts({c.typed});
    input_text(console, prompt);
    EXPECT_EQ(cursor(), std::make_pair(c.next_row, 1)) << c.typed.size();
  }
  EXPECT_EQ(row(25), prompt + "? " + std::string(44, 'q'));
}

// "P? " and 77 letters fill row 24, so the b's push the region up and the line now starts on row
// 23. Home must follow that shift, or the X would land in the wrong row. End puts the cursor back
// on row 24, where Enter scrolls once more and leaves the line on rows 22 and 23.
TEST_F(LineInput, LongLineScrollsTheRegionAndStaysEditable) {
  display.print_text("first", true);
  display.print_text("second", true);
  display.print_text("third", true);
  display.locate(24, 1);
  const std::string typed = std::string(77, 'a') + std::string(23, 'b');
  at_prompts({keys({typed, Key::Home, "X", Key::End, "\r"})});
  EXPECT_EQ(input_text(console, "P"), "X" + typed.substr(1));
  // Two scrolls: one when the line ran past row 24, one for the line end after it.
  EXPECT_EQ(row(1), "third");
  EXPECT_EQ(row(22), "P? X" + std::string(76, 'a'));
  EXPECT_EQ(row(23), std::string(23, 'b'));
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "");  // the last row never takes part
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(LineInput, LineBegunOnTheLastRowRunsOnLikePrintedText) {
  // Printed text that wraps on the last row scrolls the region and goes on in the row above
  // the last; the line editor shows a long line the same way.
  display.print_text("first", true);
  display.locate(25, 1);
  const std::string typed = std::string(77, 'a') + std::string(23, 'b');
  at_prompts({keys({typed, Key::Home, "X", "\r"})});
  // The line is shown out of order, its start on row 25 and its tail above on row 24, but the text
  // returned must still be in typing order.
  EXPECT_EQ(input_text(console, "P"), "X" + typed.substr(1));
  EXPECT_EQ(row(25), "P? X" + std::string(76, 'a'));
  // Enter was pressed on row 25, whose line end scrolls once more and lands on row 24.
  EXPECT_EQ(row(23), std::string(23, 'b'));
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(1), "");  // "first" scrolled away
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

// The mark takes two cells, so 78 of the 80 letters fit on row 1 and two go on row 2. Two
// deletions at the start pull those up, and row 2 must then be blanked. The letters cycle through
// the alphabet so that a shift by two shows in each cell.
TEST_F(LineInput, DeletionsCloseUpAndBlankTheFreedCells) {
  std::string typed;
  for (int i = 0; i < 80; ++i) typed += static_cast<char>('a' + i % 26);
  at_prompts({keys({typed})});
  // These batches come at later waits of the same prompt, and each shot is taken before its batch
  // is typed. Shot 0 thus shows the full line and shot 1 the line after the deletions.
  host.typed_on_wait = {keys({Key::Home, Key::Del, Key::Del}),
                        keys({Key::Esc, "xy", Key::Left, Key::Backspace, "\r"})};
  EXPECT_EQ(input_text(console, ""), "y");

  ASSERT_EQ(host.shots_at_wait.size(), 2u);
  const Shot& typed_in = host.shots_at_wait[0];
  EXPECT_EQ(test::screen_row(typed_in, 1), "? " + typed.substr(0, 78));
  EXPECT_EQ(test::screen_row(typed_in, 2), typed.substr(78));
  const Shot& closed_up = host.shots_at_wait[1];
  EXPECT_EQ(test::screen_row(closed_up, 1), "? " + typed.substr(2, 78));
  EXPECT_EQ(test::screen_row(closed_up, 2), "");
  EXPECT_EQ(row(1), "? y");
  EXPECT_EQ(row(2), "");
}

TEST_F(LineInput, CursorIsAnOverlayThatFollowsTheEditingPosition) {
  display.locate(3, 1);
  at_prompts({keys({"ab"})});
  host.typed_on_wait = {keys({Key::Ins}), keys({Key::Home}), keys({"\r"})};
  input_text(console, "Q");

  ASSERT_EQ(host.waits.size(), 1u);
  const CursorOverlay first = host.waits[0].cursor;
  EXPECT_EQ(first.shape, CursorShape::Underline);
  // Overlay positions are pixels counted from 0 while rows and columns count from 1, so column 4
  // becomes 8 * 3 = 24.
  EXPECT_EQ(first.x, 8 * 3);  // column 4, just after "Q? "
  EXPECT_EQ(first.y, 8 * 2);  // row 3
  EXPECT_EQ(first.width, 8);
  EXPECT_EQ(first.height, 8);
  EXPECT_EQ(first.attribute, display.foreground());
  // Never drawn into the picture: the cell under the cursor is blank.
  EXPECT_EQ(test::cell_char(host.waits[0].shot, 3, 4), ' ');

  ASSERT_EQ(host.cursors_at_wait.size(), 3u);
  EXPECT_EQ(host.cursors_at_wait[0].shape, CursorShape::Underline);
  EXPECT_EQ(host.cursors_at_wait[0].x, 8 * 5);  // after "ab"
  EXPECT_EQ(host.cursors_at_wait[1].shape, CursorShape::LowerHalf);
  EXPECT_EQ(host.cursors_at_wait[1].x, 8 * 5);
  EXPECT_EQ(host.cursors_at_wait[2].shape, CursorShape::Underline);  // Home left insert mode
  EXPECT_EQ(host.cursors_at_wait[2].x, 8 * 3);
  // The cursor belongs to the prompt and must be gone once the call has returned.
  EXPECT_EQ(display.frame().cursor.shape, CursorShape::None);
}

// The mark and 78 characters fill row 10. The cursor is shown on row 11 already, yet the wrap is
// still pending, so Enter goes to row 11 and not to 12.
TEST_F(LineInput, CursorAfterAFullRowShowsAtTheStartOfTheNext) {
  display.set_screen_mode(12);
  display.locate(10, 1);
  at_prompts({keys({std::string(78, 'x')})});
  host.typed_on_wait = {keys({"\r"})};
  input_text(console, "");
  ASSERT_EQ(host.cursors_at_wait.size(), 1u);
  EXPECT_EQ(host.cursors_at_wait[0].x, 0);
  EXPECT_EQ(host.cursors_at_wait[0].y, 16 * 10);  // row 11
  EXPECT_EQ(host.cursors_at_wait[0].height, 16);
  EXPECT_EQ(cursor(), std::make_pair(11, 1));
}

// Up, Ctrl+G and Ctrl+L ring, which makes three; the function key is silent. Codes 1 and 4 are
// ordinary characters here and must appear as glyphs behind "Q? ".
TEST_F(LineInput, BellsAndGlyphsOfTypedControlCodes) {
  display.locate(2, 1);
  at_prompts({keys(
      {Key::Up, ctrl('G'), ctrl('A'), ctrl('D'), KeyEvent{Key::Function, 2}, ctrl('L'), "\r"})});
  EXPECT_EQ(input_text(console, "Q"), "\x01\x04");
  EXPECT_EQ(host.sim.bells(), 3);
  EXPECT_EQ(test::cell_char(shot(), 2, 4), '\x01');
  EXPECT_EQ(test::cell_char(shot(), 2, 5), '\x04');
}

TEST_F(LineInput, The256thCharacterRingsTheBell) {
  at_prompts({keys({std::string(256, 'k'), "\r"})});
  EXPECT_EQ(input_text(console, ""), std::string(255, 'k'));
  EXPECT_EQ(host.sim.bells(), 1);
}

class LineInputBreak : public LineInput {
 protected:
  // Runs a prompt that must end in a break. The failure has to carry the code, the site and the
  // message, and keys typed after the break must be gone from both the console's buffer and the
  // host, or the program would read them later.
  void expect_break(std::string_view prompt) {
    try {
      input_text(console, prompt);
      ADD_FAILURE() << "no break";
    } catch (const RunFailure& f) {
      EXPECT_EQ(f.code, ErrorCode::Break);
      EXPECT_EQ(f.site, Site::InputLine);
      EXPECT_EQ(f.message(), "*Break*");
    }
    EXPECT_TRUE(console.keys.empty());
    EXPECT_FALSE(host.sim.take_key()) << "a key was left for the program";
    EXPECT_EQ(display.frame().cursor.shape, CursorShape::None);
  }
};

// The buffered w is typed first, which makes the line "wabc". Home moves the cursor to its start,
// but the message must go behind the text instead of over it. That is 7 + 7 cells, so the cursor
// ends in column 15 of the same row, with no line end.
TEST_F(LineInputBreak, CtrlCPrintsBreakBehindTheTypedText) {
  display.locate(3, 1);
  at_prompts({keys({"abc", Key::Home, ctrl('C'), "zzz\r"})});
  console.keys.push({Key::Character, 'w'});
  expect_break("Q");
  EXPECT_EQ(row(3), "Q? wabc*Break*");
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(cursor(), std::make_pair(3, 15));
}

TEST_F(LineInputBreak, BreakKeyAtTheEdgeWrapsLikePrintedText) {
  display.locate(3, 1);
  at_prompts({keys({std::string(78, 'x'), Key::Break})});
  expect_break("");
  EXPECT_EQ(row(3), "? " + std::string(78, 'x'));
  EXPECT_EQ(row(4), "*Break*");
}

// The mark and six letters end in column 77, so three characters of the message fit and the rest
// wraps.
TEST_F(LineInputBreak, BreakNearTheEdgeIsNotMovedToTheNextRow) {
  display.locate(3, 70);
  at_prompts({keys({"abcdef", Key::Break})});
  expect_break("");
  EXPECT_EQ(text(3, 70, 11), "? abcdef*Br");
  EXPECT_EQ(row(4), "eak*");
}

}  // namespace
}  // namespace vornak
