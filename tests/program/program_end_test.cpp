// Running command lines, the normal end and the failure report.
#include "program/program_end.h"

#include <gtest/gtest.h>

#include <string>

#include "host/common/key_script.h"
#include "host/sim/sim_host.h"
#include "program/program_state.h"
#include "runtime/run_command.h"
#include "runtime/sound/sound.h"
#include "support/screen_checks.h"
#include "support/sim_run.h"

namespace vornak {
namespace {

using test::blank_from;
using test::shows_text;

// A program state on a simulated host whose commands give `output` (or fail with `status`).
struct ScreenRig {
  // The lambda is stored while state and result are not yet constructed. That works because it
  // reads them only when a command runs. It holds this, so a rig must stay where it was built.
  explicit ScreenRig(std::string_view script = "", CommandResult result = {})
      : sim(parse_key_script(script), test::at_noon([this](std::string_view line) {
              player_idle_when_run.push_back(state.console.player.idle());
              (void)line;
              // The member is meant, not the constructor's parameter of the same name, which has
              // been moved from by the time a command runs.
              return this->result;
            })),
        state(sim),
        result(std::move(result)) {}

  Display& display() { return state.console.display; }

  // Members are initialised in this order, and state needs a finished sim, so sim has to come
  // first.
  SimHost sim;
  ProgramState state;
  CommandResult result;
  std::vector<bool> player_idle_when_run;
};

// Only a RunFailure is caught; any other exception passes through to the test. When nothing is
// thrown, the test is marked failed and an empty failure lets the remaining checks run.
RunFailure failure_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << "no failure raised";
  return {};
}

// The length is checked first, before the music is stopped or the host is called. The limit is 124
// characters: 125 fail and leave the tune playing, 124 run.
TEST(RunCommand, LineOverTheLimitFailsBeforeAnythingHappens) {
  ScreenRig rig;
  play_music(rig.state.console, "o0 p1 F");
  const RunFailure failure =
      failure_of([&] { run_command(rig.state.console, std::string(125, 'a')); });
  EXPECT_EQ(failure.code, ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(failure.site, Site::RunCommand);
  EXPECT_TRUE(rig.sim.commands().empty());
  EXPECT_FALSE(rig.state.console.player.idle()) << "the music must still sound";

  run_command(rig.state.console, std::string(124, 'a'));
  EXPECT_EQ(rig.sim.commands().size(), 1u);
}

TEST(RunCommand, MusicIsCutOffBeforeTheCommandRuns) {
  ScreenRig rig;
  play_music(rig.state.console, "o0 p1 F");
  ASSERT_FALSE(rig.state.console.player.idle());
  run_command(rig.state.console, "echo off");
  // One entry means one run, and true means the player was already silent when the host got the
  // command, not merely afterwards.
  EXPECT_EQ(rig.player_idle_when_run, std::vector<bool>{true});
  EXPECT_EQ(rig.sim.commands(), std::vector<std::string>{"echo off"});
}

TEST(RunCommand, AnInterpreterThatCannotStartIsAFailure) {
  const struct {
    CommandResult::Status status;
    ErrorCode code;
  } cases[] = {{CommandResult::Status::CannotStart, ErrorCode::IllegalFunctionCall},
               {CommandResult::Status::NoMemory, ErrorCode::OutOfMemory}};
  for (const auto& c : cases) {
    ScreenRig rig("", CommandResult{c.status, ""});
    const RunFailure failure = failure_of([&] { run_command(rig.state.console, "cls"); });
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.site, Site::RunCommand);
  }
}

// Output starts at the cursor, so "one" fills columns 10 to 12 of row 3, and each line end goes to
// column 1 of the next row. "three" has no line end, which leaves the cursor behind it at column
// 6.
TEST(RunCommand, OutputShowsAtTheCursor) {
  ScreenRig rig("", CommandResult{CommandResult::Status::Ran, "one\ntwo\r\nthree"});
  rig.display().set_screen_mode(2);
  rig.display().locate(3, 10);
  run_command(rig.state.console, "echo off");
  const Shot shot = take_shot(rig.display().frame());
  EXPECT_TRUE(shows_text(shot, 3, 10, "one", 1));
  EXPECT_TRUE(blank_from(shot, 3, 13));
  EXPECT_TRUE(shows_text(shot, 4, 1, "two", 1));
  EXPECT_TRUE(blank_from(shot, 4, 4)) << "a CR LF pair is one line end";
  EXPECT_TRUE(shows_text(shot, 5, 1, "three", 1));
  EXPECT_EQ(rig.display().cursor_row(), 5);
  EXPECT_EQ(rig.display().cursor_column(), 6);
}

// The clearing has to be applied before the output is printed. Otherwise "after" would land behind
// "before" on row 20, or be wiped out itself.
TEST(RunCommand, ACommandThatClearedTheScreenLeavesItClearedWithItsOutputAtTheTop) {
  CommandResult cleared{CommandResult::Status::Ran, "after\n"};
  cleared.cleared_screen = true;
  ScreenRig rig("", cleared);
  rig.display().set_screen_mode(2);
  rig.display().locate(20, 10);
  rig.display().print_text("before", false);
  run_command(rig.state.console, "cls");
  const Shot shot = take_shot(rig.display().frame());
  EXPECT_TRUE(shows_text(shot, 1, 1, "after", 1));
  EXPECT_TRUE(blank_from(shot, 1, 6));
  for (int row = 2; row <= 25; ++row) EXPECT_TRUE(blank_from(shot, row, 1)) << row;
  EXPECT_EQ(rig.display().cursor_row(), 2);
  EXPECT_EQ(rig.display().cursor_column(), 1);
}

// From column 70 of 80 there is room for 11 characters, so a to k stay on row 3 and the other four
// go on at row 4. The text is not moved to a fresh row as a whole.
TEST(RunCommand, LongOutputWrapsAtTheEdgeInsteadOfMovingFirst) {
  ScreenRig rig("", CommandResult{CommandResult::Status::Ran, "abcdefghijklmno"});
  rig.display().set_screen_mode(2);
  rig.display().locate(3, 70);
  run_command(rig.state.console, "echo off");
  const Shot shot = take_shot(rig.display().frame());
  EXPECT_TRUE(shows_text(shot, 3, 70, "abcdefghijk", 1));
  EXPECT_TRUE(shows_text(shot, 4, 1, "lmno", 1));
}

// The extra line end depends on where the cursor stands after the output, not before it. Row 10
// keeps column 5, which shows that it is not added everywhere.
TEST(RunCommand, EndsTheLineWhenLeftOnTheLastRow) {
  const struct {
    int row;
    std::string output;
    int row_after, column_after;
  } cases[] = {
      {25, "", 24, 1},     // the last row: a line end, which scrolls and stays above it
      {25, "abc", 24, 1},  // output on the last row, then the line end
      {10, "", 10, 5},     // elsewhere nothing moves
      {24, "x\n", 24, 1},  // the output's own line end scrolls; the cursor is not on 25
  };
  for (const auto& c : cases) {
    ScreenRig rig("", CommandResult{CommandResult::Status::Ran, c.output});
    rig.display().set_screen_mode(2);
    rig.display().locate(c.row, 5);
    run_command(rig.state.console, "cls");
    EXPECT_EQ(rig.display().cursor_row(), c.row_after) << c.row << " " << c.output;
    EXPECT_EQ(rig.display().cursor_column(), c.column_after) << c.row << " " << c.output;
  }
}

// The end is signalled by throwing ProgramEnd, so the music has to be stopped before the throw;
// nothing after it in end_program would run.
TEST(EndProgram, StopsTheMusicAndEndsWithStatusZero) {
  ScreenRig rig;
  play_music(rig.state.console, "o0 p1 F");
  try {
    end_program(rig.state.console);
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_TRUE(rig.state.console.player.idle());
}

// The address is the screen's number, a colon and the site's number, each as four upper-case hex
// digits with leading zeros. The cast values in the last case show that letters and all sixteen
// bits come through.
TEST(FailureRow, NamesTheMessageModuleScreenAndOperation) {
  const struct {
    RunFailure failure;
    ScreenId screen;
    std::string_view row;
  } cases[] = {
      {{ErrorCode::FileNotFound, Site::OpenAnswersFile},
       ScreenId::UseSavedResponses,
       "File not found in module QUIVANT  at address 0404:0701"},
      {{ErrorCode::IllegalFunctionCall, Site::RunCommand},
       ScreenId::MainMenu,
       "Illegal function call in module QUIVANT  at address 0202:0601"},
      {{ErrorCode::Overflow, Site::Unknown},
       ScreenId::StartUp,
       "Overflow in module QUIVANT  at address 0000:0000"},
      {{ErrorCode::OutOfMemory, static_cast<Site>(0xfa0c)},
       static_cast<ScreenId>(0xbeef),
       "Out of memory in module QUIVANT  at address BEEF:FA0C"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure_row(c.failure, c.screen), c.row);
}

// The old mark returns on a normal exit but not while an exception unwinds. The failure report
// takes the first half of its address from the current screen, so restoring it then would name the
// wrong one.
TEST(ScreenScope, MarksTheScreenAndGivesTheMarkBackOnlyOnReturn) {
  ScreenId current = ScreenId::MainMenu;
  {
    ScreenScope ball(current, ScreenId::ClassicBall);
    EXPECT_EQ(current, ScreenId::ClassicBall);
  }
  EXPECT_EQ(current, ScreenId::MainMenu);
  try {
    ScreenScope ball(current, ScreenId::DrawBall);
    throw RunFailure{ErrorCode::Overflow};
  } catch (const RunFailure&) {
    EXPECT_EQ(current, ScreenId::DrawBall) << "a failure keeps the failing screen's mark";
  }
}

// Runs the report of `failure` with the cursor at (row, column) of a mode-2 screen and
// returns the picture shown while it waits for the key.
struct Report {
  // The script's single "\n" is the key that ends the report's wait. Music is started so that
  // tests can check that the report silences it.
  Report(RunFailure failure, int row, int column, std::string_view before = "") : rig("\n") {
    rig.display().set_screen_mode(2);
    rig.display().locate(row, column);
    rig.display().print_text(before, false);
    rig.state.current_screen = ScreenId::MainMenu;
    play_music(rig.state.console, "o0 p1 F");
    // Taken last before the report, so the pause can be measured from here.
    started = rig.sim.now();
    try {
      report_failure(rig.state, failure);
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
  }
  // The last picture taken is the one at the key wait; this needs a report that got that far.
  const Shot& at_key() const { return rig.sim.shots().back(); }
  ScreenRig rig;
  Cycles started = 0;
  // Stays -1 if the report returns without throwing ProgramEnd, so a check for 0 also proves that
  // the program ended.
  int status = -1;
};

// The report begins with a line end. From column 1 that leaves row 5 empty, puts the report on row
// 6 and, after another empty row, the key prompt on row 8.
TEST(ReportFailure, FromColumnOneLeavesAnEmptyRowBeforeAndAfterTheReportRow) {
  Report report({ErrorCode::Overflow, Site::RoundInteger}, 5, 1);
  EXPECT_EQ(report.status, 0);
  ASSERT_EQ(report.rig.sim.transcript().size(), 1u);
  EXPECT_TRUE(report.rig.sim.transcript()[0].ends_with(" KEY"));
  const Shot& shot = report.at_key();
  EXPECT_TRUE(blank_from(shot, 5, 1));
  const std::string row = "Overflow in module QUIVANT  at address 0202:0501";
  EXPECT_TRUE(shows_text(shot, 6, 1, row, 1));
  EXPECT_TRUE(blank_from(shot, 6, static_cast<int>(row.size()) + 1));
  EXPECT_TRUE(blank_from(shot, 7, 1));
  EXPECT_TRUE(shows_text(shot, 8, 1, "Hit any key to return to system", 1));
  EXPECT_TRUE(blank_from(shot, 8, 32));
  // After the key, one more line end.
  EXPECT_EQ(report.rig.display().cursor_row(), 9);
  EXPECT_EQ(report.rig.display().cursor_column(), 1);
  EXPECT_TRUE(report.rig.state.console.player.idle());
}

// The same opening line end only finishes the row holding "abc" here, so no empty row comes before
// the report.
TEST(ReportFailure, InMidRowStartsOnTheNextRow) {
  Report report({ErrorCode::IllegalFunctionCall, Site::Locate}, 5, 10, "abc");
  const Shot& shot = report.at_key();
  EXPECT_TRUE(shows_text(shot, 5, 10, "abc", 1));
  EXPECT_TRUE(
      shows_text(shot, 6, 1, "Illegal function call in module QUIVANT  at address 0202:0103", 1));
  EXPECT_TRUE(blank_from(shot, 7, 1));
  EXPECT_TRUE(shows_text(shot, 8, 1, "Hit any key to return to system", 1));
}

TEST(ReportFailure, PausesBrieflyBeforeWaitingForTheKey) {
  Report report({ErrorCode::Overflow, Site::RoundInteger}, 5, 1);
  const std::string& line = report.rig.sim.transcript().at(0);
  // A transcript line begins with its time in sound ticks, up to the first space, so the cycle
  // counts below are divided down to that unit.
  const Cycles key_tick = std::stoll(line.substr(0, line.find(' ')));
  const Cycles pause_ticks = 9 * kClockTickCycles / kSoundTickCycles;
  EXPECT_GE(key_tick, report.started / kSoundTickCycles + pause_ticks);
  // One tick of slack covers the fractions lost in the divisions and a wait that ends on the next
  // tick boundary.
  EXPECT_LE(key_tick, report.started / kSoundTickCycles + pause_ticks + 1);
}

// A break gets no report row and no empty row: one line end, then the prompt. The 26 characters
// typed from column 25 end at column 50, so 51 must be blank.
TEST(ReportFailure, AfterBreakOnlyTheReturnLineOnTheNextRow) {
  Report report({ErrorCode::Break, Site::InputLine}, 11, 25, "Enter Selection? ab*Break*");
  EXPECT_EQ(report.status, 0);
  const Shot& shot = report.at_key();
  EXPECT_TRUE(shows_text(shot, 11, 25, "Enter Selection? ab*Break*", 1));
  EXPECT_TRUE(blank_from(shot, 11, 51));
  EXPECT_TRUE(shows_text(shot, 12, 1, "Hit any key to return to system", 1));
  EXPECT_TRUE(blank_from(shot, 12, 32));
  EXPECT_TRUE(blank_from(shot, 13, 1));
  EXPECT_TRUE(report.rig.state.console.player.idle());
}

// Mode 1 has 40 columns and the report row has 61 characters, so 40 stand on row 2 and 21 on row
// 3. The empty row and the prompt move down by one to rows 4 and 5.
TEST(ReportFailure, ARowLongerThanTheScreenWraps) {
  ScreenRig rig("\n");
  rig.display().set_screen_mode(1);
  rig.state.current_screen = ScreenId::TitleScreen;
  try {
    report_failure(rig.state, {ErrorCode::IllegalFunctionCall, Site::PlayMusic});
  } catch (const ProgramEnd&) {
  }
  const Shot& shot = rig.sim.shots().back();
  const std::string row = "Illegal function call in module QUIVANT  at address 0201:0301";
  EXPECT_TRUE(shows_text(shot, 2, 1, row.substr(0, 40), 3));
  EXPECT_TRUE(shows_text(shot, 3, 1, row.substr(40), 3));
  EXPECT_TRUE(blank_from(shot, 4, 1));
  EXPECT_TRUE(shows_text(shot, 5, 1, "Hit any key to return to system", 3));
}

}  // namespace
}  // namespace vornak
