// The test support built on the simulated host: whole-program runs, reading text off
// shots, PNG round trips and the descriptions of differing pictures.
#include <gtest/gtest.h>

#include "host/common/png_writer.h"
#include "host/posix/command_runner.h"
#include "runtime/screen/display.h"
#include "support/picture_compare.h"
#include "support/png_reader.h"
#include "support/screen_text.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

using namespace vornak::test;

// The width is widened before multiplying, so the product is computed as a size. Pixels are all
// attribute 0, and the colours keep their defaults, which the comparison test below expects to be
// black.
Shot blank_shot(int mode, int width, int height) {
  Shot shot;
  shot.mode = mode;
  shot.width = width;
  shot.height = height;
  shot.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  return shot;
}

TEST(RunSim, AnEmptyReplyEndsTheProgramAtTheMainMenu) {
  const SimRun run = run_sim("\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);
  ASSERT_EQ(run.shots.size(), 1u);
  ASSERT_EQ(run.transcript.size(), 1u);
  // The tick at the front of the line is left open, so the test does not depend on when the menu
  // is reached. The rest is row 11, column 25 and the prompt.
  EXPECT_TRUE(run.transcript[0].ends_with(" 11 25 Enter Selection"));
  EXPECT_EQ(find_text(run.shots[0], "MENU"), (std::pair{6, 30}));
  EXPECT_TRUE(run.commands.empty());
  EXPECT_TRUE(run.final_shot);
  // Together with script_exhausted being false, this shows that the program ended by itself on the
  // one Enter and did not run out of keys.
  EXPECT_EQ(run.script_lines_left, 0u);
}

TEST(RunSim, TheExitRunsBothCommandsThroughTheGivenRunner) {
  SimOptions options;
  options.command_runner = command_printing("hello from the interpreter\n");
  const SimRun run = run_sim("x\n", options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.commands, (std::vector<std::string>{"echo off", "cls"}));
  ASSERT_TRUE(run.final_shot);
  // The runner's output must appear in the picture itself, not just in the record of commands. On
  // failure the whole screen is printed as text.
  EXPECT_TRUE(find_text(*run.final_shot, "hello from the interpreter"))
      << screen_dump(*run.final_shot);
}

TEST(RunSim, RunningOutOfKeysIsReportedWithTheRecordSoFar) {
  const SimRun run = run_sim("");
  EXPECT_TRUE(run.script_exhausted);
  // Running out has a status of its own, 3, so it can be told from the 0 of an ordinary exit.
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.shots.size(), 1u);
  // The program still passed through its end: the last picture is the waiting menu.
  ASSERT_TRUE(run.final_shot);
  EXPECT_EQ(run.final_shot->pixels, run.shots[0].pixels);
}

TEST(RunSim, TheStartClockSeedsTheProgram) {
  SimOptions noon;
  noon.clock = {12, 0, 0, 0};
  // Two runs from the same clock must agree in their first picture, while the third, from the
  // default clock, must differ. Without the third run the test would also pass if the clock had no
  // effect.
  const SimRun a = run_sim("\n", noon), b = run_sim("\n", noon), c = run_sim("\n");
  EXPECT_TRUE(shots_equal(a.shots.at(0), b.shots.at(0)));
  EXPECT_FALSE(shots_equal(a.shots.at(0), c.shots.at(0)));
}

TEST(ShotsEqual, DescribesSizeMismatch) {
  const auto result = shots_equal(blank_shot(2, 640, 200), blank_shot(12, 640, 480));
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("640x200"), std::string::npos);
}

TEST(ShotsEqual, ListsTheFirstDifferingPixelsWithTheirCellsAndTheColourEntries) {
  const Shot expected = blank_shot(2, 640, 200);
  Shot actual = expected;
  for (int x = 10; x < 30; ++x) actual.pixels[static_cast<std::size_t>(9 * 640 + x)] = 1;
  // No pixel uses attribute 3, yet the changed colour has to be reported, as the palette is
  // compared by itself.
  actual.colours[3] = {1, 2, 3};
  // The last argument limits how many pixels are listed. The total of 20 and the box around them
  // still cover all the differences.
  const auto result = shots_equal(expected, actual, 2);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("20 of 128000 pixels differ, within x 10..29, y 9..9"), std::string::npos)
      << message;
  EXPECT_NE(message.find("(10,9) text cell row 2 column 2: expected attribute 0, got 1"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("(11,9)"), std::string::npos);
  EXPECT_EQ(message.find("(12,9)"), std::string::npos);  // only the first two are listed
  EXPECT_NE(message.find("attribute 3: expected colour (0,0,0), got (1,2,3)"), std::string::npos)
      << message;
}

TEST(PngFiles, RoundTripEveryAttributeAndEveryLevel) {
  const TempDir dir;
  Shot shot = blank_shot(12, 640, 480);
  for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
    shot.pixels[i] = static_cast<std::uint8_t>(i % 16);
  }
  for (std::uint8_t i = 0; i < 16; ++i) {
    // The colours are sixteen different ones within the range 0 to 63: red reaches 60, green falls
    // from 63 to 48 and blue reaches 46. No two attributes can be mixed up by their colour.
    shot.colours[i] = {static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(63 - i),
                       static_cast<std::uint8_t>(i * 3 + 1)};
  }
  // The test does not make the directory a, so saving has to create it.
  save_shot(shot, dir / "a/b.png");
  const auto back = read_shot_png(dir / "a/b.png");
  ASSERT_TRUE(back);
  EXPECT_TRUE(shots_equal(shot, *back));
  EXPECT_EQ(back->mode, 12);
}

// A level from 0 to 63 becomes level * 255 / 63, rounded to the nearest whole number. 21 and 42
// come out exact, while 32 tells rounding from cutting off, which would give 129.
TEST(PngFiles, LevelsWidenByRounding) {
  EXPECT_EQ(widen_level(0), 0);
  EXPECT_EQ(widen_level(1), 4);  // 4.05
  EXPECT_EQ(widen_level(42), 170);
  EXPECT_EQ(widen_level(21), 85);
  EXPECT_EQ(widen_level(32), 130);  // 129.52
  EXPECT_EQ(widen_level(63), 255);
}

TEST(Fixtures, AMissingFixtureFailsAndSaysHowToCreateIt) {
  // Overrides the variable for this test alone, so the failure is checked even when the tests are
  // run to update the fixtures.
  const ScopedEnv not_updating("VORNAK_UPDATE_FIXTURES", nullptr);
  const auto result = matches_fixture(blank_shot(1, 320, 200), "no/such/fixture.png");
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("VORNAK_UPDATE_FIXTURES=1"), std::string::npos);
}

// The same text is read back in three modes, so the reader must work out the cell size from the
// shot. Text printed at row 3, column 5 puts "b1" at column 6, since find_text gives the place of
// the first letter found. Column 4, just before the text, must read as a space and give no
// attribute.
TEST(ScreenText, ReadsGlyphsInEveryCellSize) {
  for (const int mode : {1, 2, 12}) {
    SCOPED_TRACE(mode);
    Display display;
    display.set_screen_mode(mode);
    display.locate(3, 5);
    display.print_text("Ab1?{", false);
    const Frame frame = display.frame();
    const Shot shot = take_shot(frame);
    EXPECT_EQ(screen_text(shot, 3, 5, 5), "Ab1?{");
    EXPECT_EQ(screen_text(shot, 3, 4, 1), " ");
    EXPECT_EQ(find_text(shot, "b1"), (std::pair{3, 6}));
    EXPECT_TRUE(cell_attribute(shot, 3, 5));
    EXPECT_FALSE(cell_attribute(shot, 3, 4));
  }
}

}  // namespace
}  // namespace vornak
