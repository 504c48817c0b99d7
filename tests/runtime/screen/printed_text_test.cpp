// The text the program printed between two waits for typed input, and the lines typed, as a
// host that speaks them is told: the words as they stand, lines as lines, no wraps or cursor
// moves, the prompt apart from what came before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/key_script.h"
#include "host/sim/sim_host.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "runtime/screen/display.h"
#include "screens/frame_screens.h"

namespace vornak {
namespace {

TEST(PrintedText, LinesAsPrintedWithoutWrapsOrControlCodes) {
  Display display;
  display.set_screen_mode(2);
  display.print_text("one", true);
  // 70 characters from column 20 wrap onto the next row: no line end in the text.
  display.locate(3, 20);
  display.print_text(std::string(70, 'w'), false);
  display.print_text("\a\x1c\x1d\tx\r", false);  // bell and cursor moves say nothing
  display.print_text("\x01", true);              // a printable glyph stays
  display.tab_to(5);
  display.print_text("tab", false);
  EXPECT_EQ(display.take_printed(), "one\n" + std::string(70, 'w') + " x\n\x01\n tab");
  EXPECT_EQ(display.take_printed(), "") << "taking it empties it";
}

TEST(PrintedText, KeepsOnlyTheEndOfAVeryLongOutput) {
  Display display;
  for (int i = 0; i < 1000; ++i) display.print_text("line " + std::to_string(i), true);
  const std::string kept = display.take_printed();
  EXPECT_LE(kept.size(), Display::kPrintedKept);
  EXPECT_TRUE(kept.ends_with("line 998\nline 999\n")) << kept.substr(kept.size() - 40);
}

TEST(PrintedText, EachInputWaitCarriesWhatCameBeforeItsPromptAndEachLineTyped) {
  SimHost host(parse_key_script("b\nwill it rain\nn\n"));
  run_program(host, TitleScreen);
  ASSERT_EQ(host.transcript().size(), 3u);
  ASSERT_EQ(host.printed().size(), 3u);
  EXPECT_EQ(host.printed()[0],
            "Devor Vornak\nBy Verenko\nMENU\n(A) Change Responses of your Vornak\n"
            "(B) Classic Vornak\n(C) Custom Vornak\n(X) Exit Vornak\n");
  // The answer printed after the question, and nothing of the prompts or the typed lines.
  const std::string& answer = host.printed()[2];
  ASSERT_TRUE(answer.ends_with("\n")) << answer;
  EXPECT_EQ(answer.find('?'), std::string::npos) << answer;
  EXPECT_EQ(answer.find("rain"), std::string::npos) << answer;
  EXPECT_EQ(host.lines_entered(), (std::vector<std::string>{"b", "will it rain", "n"}));
}

TEST(PrintedText, AMessageBeforeAKeyWaitIsCarriedByThatWait) {
  SimHostOptions options;
  options.folder = testing::TempDir();  // no answers file there
  SimHost host(parse_key_script("a\na\nx{NoEnter}\nd\n"), std::move(options));
  run_program(host, TitleScreen);
  ASSERT_GE(host.transcript().size(), 3u);
  EXPECT_TRUE(host.transcript()[2].ends_with(" KEY")) << host.transcript()[2];
  EXPECT_EQ(host.printed()[2], "\nFile not found\n\nHit any key to return to the menu");
}

}  // namespace
}  // namespace vornak
