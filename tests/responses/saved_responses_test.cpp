// Using and saving the answers file from the screens: the answers change all together or
// not at all, each problem is shown until a key is pressed, and the ball follows a read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flow/screens.h"
#include "support/screen_bench.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using test::Bench;
using test::kReturned;
using test::run_screen;
using test::ScopedCurrentDir;
using test::screen_row;
using test::TempDir;

// Makes a complete answers file: prefix and number on each line, from 1 to 12, each ended by a
// carriage return and a line feed.
std::string twelve_lines(std::string_view prefix) {
  std::string bytes;
  for (int k = 1; k <= 12; ++k) bytes += std::string(prefix) + std::to_string(k) + "\r\n";
  return bytes;
}

// Mode 2 with the cursor below the responses menu's prompt, as after the reply "A".
struct FileBench : Bench {
  // The answers start from the classic set, so a test can tell a change from what was there
  // before.
  explicit FileBench(std::string_view script) : Bench(script), here(dir.path()) {
    display().set_screen_mode(2);
    display().locate(7, 1);
    LoadClassicAnswers(state);
  }
  // A copy of the whole table, for comparing before and after. Slots count from 1, the array from
  // 0.
  std::array<std::string, 12> answers() const {
    std::array<std::string, 12> all;
    for (int k = 1; k <= 12; ++k) all[static_cast<std::size_t>(k - 1)] = state.answers.slot(k);
    return all;
  }
  // The order of these two members matters: here is built from dir's path, so dir must be
  // constructed first, and it is then destroyed last.
  TempDir dir;
  ScopedCurrentDir here;
};

// One way for the read to fail: prepare sets up the directory, and message is the line the screen
// must show for it.
struct ProblemCase {
  const char* name;
  std::function<void(const TempDir&)> prepare;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise print the raw bytes.
void PrintTo(const ProblemCase& c, std::ostream* out) {
  *out << c.name;
}

class ReadProblems : public ::testing::TestWithParam<ProblemCase> {};

// The cursor starts on row 7, so that row stays blank, the message comes on row 8, and the line
// about the key on row 10 after another blank.
TEST_P(ReadProblems, LeaveTheAnswersAndShowTheMessageUntilAKey) {
  FileBench bench("x{NoEnter}\n");
  GetParam().prepare(bench.dir);
  const auto before = bench.answers();
  EXPECT_EQ(run_screen([&] { UseSavedResponses(bench.state); }), kReturned);
  EXPECT_EQ(bench.answers(), before);

  // An assertion that stops the test, because the next line reads the first entry.
  ASSERT_EQ(bench.sim.transcript().size(), 1u);
  EXPECT_NE(bench.sim.transcript()[0].find("KEY"), std::string::npos) << "a wait for any key";
  const Shot& shot = bench.sim.shots()[0];
  EXPECT_EQ(screen_row(shot, 7), "");
  EXPECT_EQ(screen_row(shot, 8), GetParam().message);
  EXPECT_EQ(screen_row(shot, 9), "");
  EXPECT_EQ(screen_row(shot, 10), "Hit any key to return to the menu");
  EXPECT_TRUE(bench.console().keys.empty()) << "the key is used up";
  EXPECT_EQ(bench.sim.script_lines_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadProblems,
    ::testing::Values(
        ProblemCase{"Missing", [](const TempDir&) {}, "File not found"},
        ProblemCase{"Directory", [](const TempDir& dir) { fs::create_directory(dir / "answ.dat"); },
                    "Path/File access error"},
        ProblemCase{"ElevenAnswers",
                    [](const TempDir& dir) {
                      // Cutting at "File 12" leaves eleven complete lines. With only the last
                      // answer absent, the test shows that the eleven already read do not reach
                      // the table either.
                      std::string lines = twelve_lines("File ");
                      dir.write_file("answ.dat", lines.substr(0, lines.find("File 12")));
                    },
                    "Input past end of file"},
        ProblemCase{"LineFeedsOnly",
                    [](const TempDir& dir) { dir.write_file("answ.dat", "a\nb\nc\nd\n"); },
                    "Input past end of file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UseSavedResponses, TakesTheTwelveAnswersAndShowsTheBall) {
  FileBench bench("What now\nN\n");
  bench.dir.write_file("answ.dat", twelve_lines("File "));
  // A style other than the default, so that the check below can tell a kept style from one that
  // was replaced.
  bench.state.ball_style = BallStyle{4, 65, 175, 14};
  EXPECT_EQ(run_screen([&] { UseSavedResponses(bench.state); }), kReturned);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(bench.state.answers.slot(k), "File " + std::to_string(k));
  EXPECT_EQ(bench.state.ball_style, (BallStyle{4, 65, 175, 14})) << "a style set is kept";
  const Shot shot = bench.picture();
  EXPECT_EQ(shot.mode, 12);
  // Only the prefix is compared: all twelve answers begin with it, so the test holds whichever one
  // the ball gives.
  EXPECT_EQ(screen_row(shot, 26).substr(0, 5), "File ");
}

TEST(UseSavedResponses, AStyleNeverSetBecomesTheClassicBall) {
  FileBench bench("q\nN\n");
  bench.dir.write_file("answ.dat", twelve_lines("File "));
  // The test depends on starting with a default style, so it stops here if the bench ever sets
  // one.
  ASSERT_EQ(bench.state.ball_style, BallStyle{});
  UseSavedResponses(bench.state);
  EXPECT_EQ(bench.state.ball_style, kClassicBallStyle);
  const Shot& shot = bench.sim.shots()[0];
  EXPECT_EQ(shot.at(330, 150), 15) << "the white disc shows";
  EXPECT_EQ(shot.at(155, 200), 15) << "the white ring shows";
}

// The file changes between two runs on the same state, so an answer remembered from the first run
// would show up in slot 1. The script holds the same two replies twice, one pair for each run.
TEST(UseSavedResponses, ReadsTheFileAfreshEachTime) {
  FileBench bench("q\nN\nq\nN\n");
  bench.dir.write_file("answ.dat", twelve_lines("First "));
  UseSavedResponses(bench.state);
  EXPECT_EQ(bench.state.answers.slot(1), "First 1");
  bench.dir.write_file("answ.dat", twelve_lines("Second "));
  UseSavedResponses(bench.state);
  EXPECT_EQ(bench.state.answers.slot(1), "Second 1");
}

TEST(SaveResponses, WritesTheFileAndSaysSoUntilAKey) {
  FileBench bench("x{NoEnter}\n");
  // Slot 4 is changed so that the file must come from the present table; the classic answers alone
  // would not match.
  bench.state.answers.set_slot(4, "Changed four");
  EXPECT_EQ(run_screen([&] { SaveResponses(bench.state); }), kReturned);
  std::string expected;
  // The slots are joined as they stand, which relies on none of these answers needing quotes. The
  // last line has its line ending too.
  for (int k = 1; k <= 12; ++k) expected += bench.state.answers.slot(k) + "\r\n";
  EXPECT_EQ(test::read_file(bench.dir / "answ.dat"), expected);

  ASSERT_EQ(bench.sim.shots().size(), 1u);
  const Shot& shot = bench.sim.shots()[0];
  EXPECT_EQ(screen_row(shot, 1), "Answers saved for later use");
  EXPECT_EQ(screen_row(shot, 2), "Go to change response menu again to use the answers");
  EXPECT_EQ(screen_row(shot, 3), "");
  EXPECT_EQ(screen_row(shot, 4), "Hit any key to return to the menu");
  EXPECT_EQ(screen_row(shot, 7), "") << "the screen was cleared first";
  EXPECT_TRUE(bench.sim.transcript()[0].ends_with(" KEY"));
  EXPECT_TRUE(bench.console().keys.empty());
  // The cursor stands after the line as it does after a problem's.
  EXPECT_EQ(bench.display().cursor_row(), 5);
}

// A comma or blanks at the ends call for quotes. Quote marks inside an answer without either do
// not, so slot 4 is written unchanged.
TEST(SaveResponses, WritesTheAnswersThatNeedItBetweenQuotes) {
  FileBench bench("x{NoEnter}\n");
  bench.state.answers.set_slot(2, "Maybe, maybe not");
  bench.state.answers.set_slot(3, "  Blanks around  ");
  bench.state.answers.set_slot(4, "say \"hi\"");
  SaveResponses(bench.state);
  std::string expected = bench.state.answers.slot(1) + "\r\n" +
                         "\"Maybe, maybe not\"\r\n\"  Blanks around  \"\r\nsay \"hi\"\r\n";
  for (int k = 5; k <= 12; ++k) expected += bench.state.answers.slot(k) + "\r\n";
  EXPECT_EQ(test::read_file(bench.dir / "answ.dat"), expected);
}

// The first two cases hold a zero byte and the byte 0x1A. The third has a comma, which calls for
// quotes around it, but also has quote marks of its own.
TEST(SaveResponses, AnAnswerTheFileCannotHoldIsNamedAndNothingIsWritten) {
  const struct {
    int slot;
    // The length is given because a plain literal would end at the zero byte and leave just "a".
    std::string answer;
  } cases[] = {{3, std::string("a\0b", 3)}, {12, "end\x1a"}, {7, "\"quoted\", with a comma"}};
  for (const auto& c : cases) {
    FileBench bench("x{NoEnter}\n");
    // An older file is put there first, so that a partial or emptied file would be noticed as well
    // as a new one.
    bench.dir.write_file("answ.dat", twelve_lines("Old "));
    bench.state.answers.set_slot(c.slot, c.answer);
    EXPECT_EQ(run_screen([&] { SaveResponses(bench.state); }), kReturned);
    EXPECT_EQ(test::read_file(bench.dir / "answ.dat"), twelve_lines("Old "));
    const Shot& shot = bench.sim.shots().at(0);
    EXPECT_EQ(screen_row(shot, 1), "");
    EXPECT_EQ(screen_row(shot, 2), "Response " + std::to_string(c.slot) + " cannot be saved");
    EXPECT_EQ(screen_row(shot, 3), "");
    EXPECT_EQ(screen_row(shot, 4), "Hit any key to return to the menu");
    EXPECT_EQ(bench.state.answers.slot(c.slot), c.answer) << "the table keeps it";
  }
}

TEST(SaveResponses, AFailedSaveShowsItsCauseAndChangesNothing) {
  FileBench bench("x{NoEnter}\n");
  // A directory under the file's name makes the save fail. The check after the run shows that it
  // was not replaced by a file.
  fs::create_directory(bench.dir / "answ.dat");
  EXPECT_EQ(run_screen([&] { SaveResponses(bench.state); }), kReturned);
  EXPECT_TRUE(fs::is_directory(bench.dir / "answ.dat"));
  const Shot& shot = bench.sim.shots().at(0);
  EXPECT_EQ(screen_row(shot, 1), "");
  EXPECT_EQ(screen_row(shot, 2), "Path/File access error");
  EXPECT_EQ(screen_row(shot, 3), "");
  EXPECT_EQ(screen_row(shot, 4), "Hit any key to return to the menu");
}

// The first script line answers the wait after saving, the other two the ball.
TEST(SaveResponses, ThenUseSavedResponsesGivesTheSameAnswers) {
  FileBench bench("x{NoEnter}\nq\nN\n");
  for (int k = 1; k <= 12; ++k) bench.state.answers.set_slot(k, "Mine " + std::to_string(k));
  // An empty answer must come back as an empty slot and must not shift the ones after it.
  bench.state.answers.set_slot(6, "");
  const auto saved = bench.answers();
  SaveResponses(bench.state);
  // Overwrites the table between the two steps, so the saved answers can only come back from the
  // file.
  LoadClassicAnswers(bench.state);
  UseSavedResponses(bench.state);
  EXPECT_EQ(bench.answers(), saved);
}

}  // namespace
}  // namespace vornak
