// What a voice says along the program's road: menus once, messages, answers, prompts, the
// lines typed; nothing twice in a row, nothing for the ball's blocks.
#include "host/common/spoken_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/program_end.h"
#include "host/common/key_script.h"
#include "host/sim/sim_host.h"

namespace vornak {
namespace {

// Row and column are fixed at 1, as the tests here look at the words alone. The printed text is
// what the program wrote before this wait.
InputWait prompt(std::string_view text, std::string_view printed) {
  return {InputWait::Kind::Prompt, 1, 1, text, printed};
}

TEST(SpokenText, SaysTheLinesWithWordsThenThePrompt) {
  SpokenText voice;
  // Lines lose their indentation, and those without letters, such as the blocks and the stars, are
  // dropped. The prompt always comes after the printed lines.
  EXPECT_EQ(voice.at_input_wait(prompt("Enter Selection", "MENU\n  (A) One\n\xdb\xdb\n***\n")),
            "MENU\n(A) One\nEnter Selection");
  EXPECT_EQ(voice.at_input_wait(prompt("what", "\xdb\n\xdb\n")), "what") << "blocks say nothing";
  // A wait for any key brings no prompt, so the message is all that is said, without the blank
  // lines around it.
  EXPECT_EQ(voice.at_input_wait({InputWait::Kind::AnyKey, 0, 0, {}, "\nFile not found\n\n"}),
            "File not found");
  EXPECT_EQ(voice.at_input_wait(prompt("?", "")), "") << "a prompt without words";
}

// The steps share one voice and depend on their order, because it remembers the last list it said.
// New lines shown with a known list are still said. A single line does not replace the remembered
// list, but another list does, and then the first menu is said in full again.
TEST(SpokenText, AMenuShownAgainIsNotSaidAgain) {
  SpokenText voice;
  const std::string menu = "(A) One\n(B) Two\n";
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", menu)),
            "(A) One\n(B) Two\nEnter a letter");
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", "Bad Data\n" + menu)),
            "Bad Data\nEnter a letter");
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", "Bad Data\n" + menu)),
            "Bad Data\nEnter a letter")
      << "each refusal is news";
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", menu)), "Enter a letter");
  EXPECT_EQ(voice.at_input_wait(prompt("Yes", "Maybe\n")), "Maybe\nYes") << "one line is no list";
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", menu)), "Enter a letter");
  EXPECT_EQ(voice.at_input_wait(prompt("Other", "(C) Three\n(D) Four\n")),
            "(C) Three\n(D) Four\nOther");
  EXPECT_EQ(voice.at_input_wait(prompt("Enter a letter", menu)), "(A) One\n(B) Two\nEnter a letter")
      << "once another list came between, the menu is news again";
}

TEST(SpokenText, TheLineTypedAndThePcCharacters) {
  SpokenText voice;
  EXPECT_EQ(voice.at_line_entered("  will it rain "), "will it rain");
  EXPECT_EQ(voice.at_line_entered(""), "");
  // Bytes 0x82 and 0x9c are é and £ in code page 437, and each becomes two bytes in UTF-8.
  EXPECT_EQ(utf8_from_cp437("caf\x82 \x9c"), "café £");
}

TEST(SpokenText, AlongTheClassicRoad) {
  SimHost host(parse_key_script("b\nwill it rain\nq\nq\n"));
  // The program runs to its end first; the voice is then fed from the host's records, so the host
  // must keep its logs, as it does by default.
  run_program(host);
  SpokenText voice;
  std::vector<std::string> said;
  for (std::size_t n = 0; n < host.transcript().size(); ++n) {
    const std::string& line = host.transcript()[n];
    // Finds the third space, after the tick, row and column. In "2 11 25 Enter Selection" that is
    // index 7, so the prompt starts at 8. This needs a prompt's line, which each wait on this road
    // writes.
    const std::size_t prompt_at = line.find(' ', line.find(' ', line.find(' ') + 1) + 1);
    // The transcript and the printed text have one entry per input wait, so the same index joins
    // them. The string from substr lives until the whole statement ends, long enough for the voice
    // to read it.
    said.push_back(voice.at_input_wait(prompt(line.substr(prompt_at + 1), host.printed()[n])));
  }
  // Four lines and four waits: the first q, given to the question about asking again, leads back
  // to the menu, and the second ends the program there.
  ASSERT_EQ(said.size(), 4u);
  EXPECT_EQ(said[0],
            "Devor Vornak\nBy Verenko\nMENU\n(A) Change Responses of your Vornak\n"
            "(B) Classic Vornak\n(C) Custom Vornak\n(X) Exit Vornak\nEnter Selection");
  EXPECT_EQ(said[1], "what do you want to ask the Vornak");
  // One of the classic answers, then the question.
  EXPECT_TRUE(said[2].ends_with("\ndo you want to ask again (Y or N)")) << said[2];
  EXPECT_EQ(said[3], "BAD DATA\nEnter Selection") << "the menu was said already";
}

}  // namespace
}  // namespace vornak
