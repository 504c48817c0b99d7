// The whole program from the title to its end: the menu's choices, the exit commands,
// the failure report and break, on the simulated host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/key_script.h"
#include "host/posix/command_runner.h"
#include "host/posix/interpreter_builtins.h"
#include "host/sim/sim_host.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"
#include "support/picture_compare.h"
#include "support/screen_checks.h"
#include "support/screen_text.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

using test::blank_from;
using test::shows_text;

constexpr std::string_view kMenuPrompt = "Enter Selection? ";
constexpr std::string_view kFarewell = "Thank You for trying this program.";
constexpr std::string_view kReturnLine = "Hit any key to return to system";

test::SimOptions at_noon() {
  test::SimOptions options;
  options.clock = TimeOfDay{12, 0, 0, 0};
  return options;
}

TEST(MainMenu, ComesUpInModeTwoWithItsLinesAtTheirPlaces) {
  const test::SimRun run = test::run_sim("\n", at_noon());
  ASSERT_FALSE(run.shots.empty());
  const Shot& menu = run.shots[0];
  EXPECT_EQ(menu.mode, 2);
  EXPECT_TRUE(shows_text(menu, 6, 30, "MENU", 1));
  EXPECT_TRUE(shows_text(menu, 7, 25, "(A) Change Responses of your Vornak", 1));
  EXPECT_TRUE(shows_text(menu, 8, 25, "(B) Classic Vornak", 1));
  EXPECT_TRUE(shows_text(menu, 9, 25, "(C) Custom Vornak", 1));
  EXPECT_TRUE(shows_text(menu, 10, 25, "(X) Exit Vornak", 1));
  EXPECT_TRUE(shows_text(menu, 11, 25, kMenuPrompt, 1)) << test::screen_dump(menu);
}

TEST(MainMenu, AnUnrecognisedReplyEndsTheProgramAtOnce) {
  for (std::string_view reply : {"", "XX", "xa", "Q", "x x", "   "}) {
    const test::SimRun run = test::run_sim(std::string(reply) + "\n", at_noon());
    EXPECT_EQ(run.status, 0) << "'" << reply << "'";
    EXPECT_FALSE(run.script_exhausted) << "'" << reply << "'";
    EXPECT_EQ(run.transcript.size(), 1u) << "'" << reply << "'";
    EXPECT_TRUE(run.commands.empty()) << "'" << reply << "': no closing, no commands";
    ASSERT_TRUE(run.final_shot) << "'" << reply << "'";
    EXPECT_EQ(run.final_shot->mode, 2) << "'" << reply << "': the menu's picture is the last";
  }
}

TEST(MainMenu, ExitShowsTheClosingSequenceAndRunsTheTwoCommands) {
  for (std::string_view reply : {"x", "X", "  x  ", "\"x\""}) {
    const test::SimRun run = test::run_sim(std::string(reply) + "\n", at_noon());
    EXPECT_EQ(run.status, 0) << reply;
    EXPECT_EQ(run.commands, (std::vector<std::string>{"echo off", "cls"})) << reply;
    ASSERT_TRUE(run.final_shot) << reply;
    EXPECT_EQ(run.final_shot->mode, 12) << reply;
    EXPECT_TRUE(shows_text(*run.final_shot, 1, 1, kFarewell, 1)) << reply;
  }
}

TEST(MainMenu, ExitCommandOutputShowsWhereTheClosingLeftTheCursor) {
  // The interpreter prints its own command line back: "[echo off]", then "[cls]".
  test::ScopedEnv comspec("COMSPEC", test::fixture_path("screens/echo_comspec.sh").c_str());
  test::SimOptions options = at_noon();
  options.command_runner = run_command_line;
  const test::SimRun run = test::run_sim("x\n", options);
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(run.final_shot);
  const Shot& shot = *run.final_shot;
  EXPECT_TRUE(shows_text(shot, 10, 12, "[/C|echo off]", 1)) << test::screen_dump(shot);
  EXPECT_TRUE(shows_text(shot, 11, 1, "[/C|cls]", 1)) << test::screen_dump(shot);
}

TEST(MainMenu, WithoutComspecTheExitLinesPrintNothingAndClsClearsTheScreen) {
  const test::ScopedEnv no_comspec("COMSPEC", nullptr);
  test::SimOptions options = at_noon();
  options.command_runner = [](std::string_view line) { return run_host_command(line); };
  const test::SimRun run = test::run_sim("x\n", options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.commands, (std::vector<std::string>{"echo off", "cls"}));
  ASSERT_TRUE(run.final_shot);
  EXPECT_EQ(run.final_shot->mode, 12);
  const std::vector<std::uint8_t> cleared(run.final_shot->pixels.size(), 0);
  EXPECT_EQ(run.final_shot->pixels, cleared) << test::screen_dump(*run.final_shot);
}

TEST(MainMenu, WithComspecTheExitPictureIsTheInterpretersAsBefore) {
  // An interpreter that prints nothing and clears nothing leaves the closing picture.
  const test::ScopedEnv comspec("COMSPEC", "/bin/true");
  test::SimOptions options = at_noon();
  options.command_runner = [](std::string_view line) { return run_host_command(line); };
  const test::SimRun run = test::run_sim("x\n", options);
  const test::SimRun quiet = test::run_sim("x\n", at_noon());
  ASSERT_TRUE(run.final_shot);
  ASSERT_TRUE(quiet.final_shot);
  EXPECT_EQ(*run.final_shot, *quiet.final_shot);
  EXPECT_TRUE(shows_text(*run.final_shot, 1, 1, kFarewell, 1));
}

TEST(MainMenu, AnInterpreterThatDoesNotExistEndsInTheFailureReport) {
  test::ScopedEnv comspec("COMSPEC", "/nonexistent/vornak-no-such-interpreter");
  test::SimOptions options = at_noon();
  options.command_runner = run_command_line;
  const test::SimRun run = test::run_sim("x\n\n", options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.commands, std::vector<std::string>{"echo off"});
  ASSERT_EQ(run.transcript.size(), 2u);
  EXPECT_TRUE(run.transcript[1].ends_with(" KEY"));
  const Shot& shot = run.shots.at(1);
  EXPECT_EQ(shot.mode, 12);
  EXPECT_TRUE(shows_text(shot, 1, 1, kFarewell, 1)) << "the closing sequence ran first";
  // The closing left the cursor at row 10, column 12: the report starts on the next row,
  // in the closing's blue.
  const std::string row = "Illegal function call in module QUIVANT  at address 0202:0601";
  EXPECT_TRUE(shows_text(shot, 11, 1, row, 1)) << test::screen_dump(shot);
  // Every other pixel is the closing picture's, as a run whose commands work leaves it.
  const test::SimRun quiet = test::run_sim("x\n", at_noon());
  ASSERT_TRUE(quiet.final_shot);
  for (int y = 0; y < shot.height; ++y) {
    if (y / 16 + 1 == 11 || y / 16 + 1 == 13) continue;
    for (int x = 0; x < shot.width; ++x) {
      ASSERT_EQ(shot.at(x, y), quiet.final_shot->at(x, y)) << "(" << x << ", " << y << ")";
    }
  }
  EXPECT_TRUE(shows_text(shot, 13, 1, kReturnLine, 1)) << test::screen_dump(shot);
  ASSERT_TRUE(run.final_shot);
  EXPECT_EQ(*run.final_shot, shot) << "the key is neither shown nor used";
}

TEST(MainMenu, BreakAtThePromptShowsOnlyTheReturnLine) {
  const test::SimRun run = test::run_sim("ab{Break}{NoEnter}\n\n", at_noon());
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.transcript.size(), 2u);
  EXPECT_TRUE(run.transcript[1].ends_with(" KEY"));
  const Shot& shot = run.shots.at(1);
  EXPECT_TRUE(shows_text(shot, 11, 25, std::string(kMenuPrompt) + "ab*Break*", 1))
      << test::screen_dump(shot);
  EXPECT_TRUE(shows_text(shot, 12, 1, kReturnLine, 1)) << test::screen_dump(shot);
  EXPECT_TRUE(run.commands.empty());
}

TEST(MainMenu, AKeyDuringTheTitlePauseStartsTheMenuReply) {
  // "Q" goes down 8 s after start, during the title's four-second pause (from about
  // 6.9 s). The pause ends there; the menu's one-second pause runs in full from then.
  const test::SimRun run = test::run_sim("@at 8\nQ{NoEnter}\nx\n", at_noon());
  ASSERT_EQ(run.transcript.size(), 1u);
  // 8 s = 9,545,440 cycles, in clock tick 145; the pause of 18 ticks ends with tick 163,
  // which is sound tick 163 * 32 = 5216.
  EXPECT_EQ(run.transcript[0], "5216 11 25 Enter Selection");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.commands.empty()) << "the reply was \"QX\", not \"X\"";
  ASSERT_TRUE(run.final_shot);
  EXPECT_TRUE(shows_text(*run.final_shot, 11, 25, std::string(kMenuPrompt) + "Qx", 1))
      << test::screen_dump(*run.final_shot);
}

TEST(RunProgram, EndsThroughItsNormalEndWhenTheScriptRunsOut) {
  // No reply for the menu: the simulated host asks the program to end, which restores the
  // start-up display with the menu as the last picture.
  SimHost sim(parse_key_script(""), test::at_noon());
  EXPECT_EQ(run_program(sim, TitleScreen), 0);
  ASSERT_TRUE(sim.script_ran_out());
  EXPECT_EQ(sim.transcript().size(), 1u);
  ASSERT_TRUE(sim.final_shot());
  EXPECT_TRUE(shows_text(*sim.final_shot(), 11, 25, std::string(kMenuPrompt), 1))
      << test::screen_dump(*sim.final_shot());
}

}  // namespace
}  // namespace vornak
