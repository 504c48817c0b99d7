// What a voice says along the program's road: menus once, messages, answers, prompts, the
// lines typed; nothing twice in a row, nothing for the ball's blocks.
#include "host/common/spoken_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp437/cp437.h"
#include "host/common/key_script.h"
#include "host/sim/sim_host.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"

namespace vornak {
namespace {

// Takes views, so the strings behind both arguments must live until the call that reads the wait
// returns; a temporary made in the same full expression does.
InputWait prompt(std::string_view text, std::string_view printed) {
  return {InputWait::Kind::Prompt, 1, 1, text, printed};
}

TEST(SpokenText, SaysTheLinesWithWordsThenThePrompt) {
  SpokenText voice;
  // The indent before (A) goes, and the row of 0xDB blocks and the row of asterisks drop out; what
  // remains is joined with a stop and a space, the prompt last.
  EXPECT_EQ(voice.at_input_wait(prompt("Enter Selection", "MENU\n  (A) One\n\xdb\xdb\n***\n")),
            "MENU. (A) One. Enter Selection");
  EXPECT_EQ(voice.at_input_wait(prompt("what", "\xdb\n\xdb\n")), "what") << "blocks say nothing";
  EXPECT_EQ(voice.at_input_wait({InputWait::Kind::AnyKey, 0, 0, {}, "\nFile not found\n\n"}),
            "File not found");
  EXPECT_EQ(voice.at_input_wait(prompt("?", "")), "") << "a prompt without words";
}

TEST(SpokenText, AMenuShownAgainIsNotSaidAgain) {
  SpokenText voice;
  const std::string menu = "(A) One\n(B) Two\n";
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", menu)),
            "(A) One. (B) Two. Enter a letter");
  // The refusal is printed ahead of the menu, so a voice that compared the whole printed text
  // would take this for something new and say the menu again.
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", "Bad Data\n" + menu)),
            "Bad Data. Enter a letter");
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", "Bad Data\n" + menu)),
            "Bad Data. Enter a letter")
      << "each refusal is news";
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", menu)), "Enter a letter");
  EXPECT_EQ(voice.at_input_wait(prompt("Yes", "Maybe\n")), "Maybe. Yes") << "one line is no list";
  // The single line in between did not take the menu's place in the voice's memory, so the menu
  // still counts as said.
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", menu)), "Enter a letter");
  EXPECT_EQ(voice.at_input_wait(prompt("Other", "(C) Three\n(D) Four\n")),
            "(C) Three. (D) Four. Other");
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", menu)), "(A) One. (B) Two. Enter a letter")
      << "once another list came between, the menu is news again";
}

TEST(SpokenText, ALineThatEndsASentenceTakesNoSecondStop) {
  SpokenText voice;
  EXPECT_EQ(voice.at_input_wait(prompt("Go on", "Thank you.\nReally?\nYes\n")),
            "Thank you. Really? Yes. Go on");
}

TEST(SpokenText, TheLineTypedAndThePcCharacters) {
  SpokenText voice;
  EXPECT_EQ(voice.at_line_entered("  will it rain "), "will it rain");
  EXPECT_EQ(voice.at_line_entered(""), "");
  // In code page 437 byte 0x82 is é and 0x9C is £; each becomes two bytes in UTF-8.
  EXPECT_EQ(utf8_from_cp437("caf\x82 \x9c"), "café £");
}

TEST(SpokenText, AlongTheClassicRoad) {
  // One script line for each of the four waits. The third, q, is neither Y nor N, which brings the
  // BAD DATA heard at the fourth.
  SimHost host(parse_key_script("b\nwill it rain\nq\nq\n"));
  run_program(host, TitleScreen);
  SpokenText voice;
  std::vector<std::string> said;
  for (std::size_t n = 0; n < host.transcript().size(); ++n) {
    const std::string& line = host.transcript()[n];
    // Finds the third space; the prompt is all that follows it. In "a b c Enter Selection" the
    // spaces are at 1, 3 and 5, so the prompt starts at 6.
    const std::size_t prompt_at = line.find(' ', line.find(' ', line.find(' ') + 1) + 1);
    said.push_back(voice.at_input_wait(prompt(line.substr(prompt_at + 1), host.printed()[n])));
  }
  ASSERT_EQ(said.size(), 4u);
  EXPECT_EQ(said[0],
            "Devor Vornak. By Verenko. MENU. (A) Change Responses of your Vornak. "
            "(B) Classic Vornak. (C) Custom Vornak. (X) Exit Vornak. Enter Selection");
  EXPECT_EQ(said[1], "what do you want to ask the Vornak");
  // One of the classic answers, then the question.
  EXPECT_TRUE(said[2].ends_with(". do you want to ask again (Y or N)")) << said[2];
  EXPECT_EQ(said[3], "BAD DATA. Enter Selection") << "the menu was said already";
}

}  // namespace
}  // namespace vornak
