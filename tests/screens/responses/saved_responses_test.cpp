// Using and saving the answers file from the screens: the answers change all together or
// not at all, each problem is shown until a key is pressed, and the ball follows a read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "screens/ball/ball_screens.h"
#include "screens/frame_screens.h"
#include "screens/responses/responses_screens.h"
#include "support/screen_rig.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using test::ScreenRig;
using test::kReturned;
using test::run_screen;
using test::ScopedCurrentDir;
using test::screen_row;
using test::TempDir;

// Builds the contents of an answers file: twelve numbered lines, each ended by CR LF. The prefix
// brings its own blank, so "File " gives "File 1" up to "File 12".
std::string twelve_lines(std::string_view prefix) {
  std::string bytes;
  for (int k = 1; k <= 12; ++k) bytes += std::string(prefix) + std::to_string(k) + "\r\n";
  return bytes;
}

// Mode 2 with the cursor below the responses menu's prompt, as after the reply "A".
struct FileBench : ScreenRig {
  explicit FileBench(std::string_view script) : ScreenRig(script), here(dir.path()) {
    display().set_screen_mode(2);
    // The rows the tests expect are counted from here: a read problem leaves row 7 blank, prints
    // its message on row 8 and the key line on row 10. A save clears the screen and counts from
    // row 1 instead.
    display().locate(7, 1);
    LoadClassicAnswers(state);
  }
  // Copies the strings, so a result taken before a call still holds the old answers after it.
  // Slots count from 1 and the array from 0: slot 12 lands at index 11.
  std::array<std::string, 12> answers() const {
    std::array<std::string, 12> all;
    for (int k = 1; k <= 12; ++k) all[static_cast<std::size_t>(k - 1)] = state.answers.slot(k);
    return all;
  }
  // Must stay declared before `here`: members are built in this order, so the directory exists
  // when `here` takes its path, and they are destroyed in reverse.
  TempDir dir;
  ScopedCurrentDir here;
};

struct ProblemCase {
  const char* name;
  // Runs once the bench has its directory, and puts there whatever should make the read fail.
  std::function<void(const TempDir&)> prepare;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ProblemCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ProblemCase& c, std::ostream* out) {
  *out << c.name;
}

class ReadProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ReadProblems, LeaveTheAnswersAndShowTheMessageUntilAKey) {
  // One key without Enter. An Enter typed after it would be left in the queue and fail the check
  // below that the keys are used up.
  FileBench rig("x{NoEnter}\n");
  GetParam().prepare(rig.dir);
  // The case with eleven answers depends most on this copy: a read that stored each answer as it
  // came would have changed eleven slots before it met the end of the file.
  const auto before = rig.answers();
  EXPECT_EQ(run_screen([&] { UseSavedResponses(rig.state); }), kReturned);
  EXPECT_EQ(rig.answers(), before);

  // Exactly one wait took place. This is an ASSERT because the lines below index the first entry.
  ASSERT_EQ(rig.sim.transcript().size(), 1u);
  EXPECT_NE(rig.sim.transcript()[0].find("KEY"), std::string::npos) << "a wait for any key";
  const Shot& shot = rig.sim.shots()[0];
  EXPECT_EQ(screen_row(shot, 7), "");
  EXPECT_EQ(screen_row(shot, 8), GetParam().message);
  EXPECT_EQ(screen_row(shot, 9), "");
  EXPECT_EQ(screen_row(shot, 10), "Hit any key to return to the menu");
  EXPECT_TRUE(rig.console().keys.empty()) << "the key is used up";
  EXPECT_EQ(rig.sim.script_lines_left(), 0u);
}

// The last argument turns each case's name into the end of the test's name, so names must be
// unique and hold only letters and digits. "Missing" prepares nothing, as a new directory has no
// answers file. "LineFeedsOnly" has at most four lines, too few whether or not a lone line feed
// ends one.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadProblems,
    ::testing::Values(
        ProblemCase{"Missing", [](const TempDir&) {}, "File not found"},
        ProblemCase{"Directory", [](const TempDir& dir) { fs::create_directory(dir / "answ.dat"); },
                    "Path/File access error"},
        ProblemCase{"ElevenAnswers",
                    [](const TempDir& dir) {
                      std::string lines = twelve_lines("File ");
                      // Cuts just before the twelfth line. Searching for "File 1" would stop at
                      // the first line and leave an empty file.
                      dir.write_file("answ.dat", lines.substr(0, lines.find("File 12")));
                    },
                    "Input past end of file"},
        ProblemCase{"LineFeedsOnly",
                    [](const TempDir& dir) { dir.write_file("answ.dat", "a\nb\nc\nd\n"); },
                    "Input past end of file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UseSavedResponses, TakesTheTwelveAnswersAndShowsTheBall) {
  // The first line is the question put to the ball, and "N" declines to ask again. Without it the
  // call would not return.
  FileBench rig("What now\nN\n");
  rig.dir.write_file("answ.dat", twelve_lines("File "));
  rig.state.ball_style = BallStyle{4, 65, 175, 14};
  EXPECT_EQ(run_screen([&] { UseSavedResponses(rig.state); }), kReturned);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(rig.state.answers.slot(k), "File " + std::to_string(k));
  EXPECT_EQ(rig.state.ball_style, (BallStyle{4, 65, 175, 14})) << "a style set is kept";
  const Shot shot = rig.picture();
  EXPECT_EQ(shot.mode, 12);
  // Only the beginning is compared, because it is common to all twelve answers in the file: the
  // test passes whichever one the ball gives.
  EXPECT_EQ(screen_row(shot, 26).substr(0, 5), "File ");
}

TEST(UseSavedResponses, AStyleNeverSetBecomesTheClassicBall) {
  FileBench rig("q\nN\n");
  rig.dir.write_file("answ.dat", twelve_lines("File "));
  // The test means something only if the bench starts with the default style, which stands for
  // "never set".
  ASSERT_EQ(rig.state.ball_style, BallStyle{});
  UseSavedResponses(rig.state);
  EXPECT_EQ(rig.state.ball_style, kClassicBallStyle);
  const Shot& shot = rig.sim.shots()[0];
  EXPECT_EQ(shot.at(330, 150), 15) << "the white disc shows";
  EXPECT_EQ(shot.at(155, 200), 15) << "the white ring shows";
}

TEST(UseSavedResponses, ReadsTheFileAfreshEachTime) {
  FileBench rig("q\nN\nq\nN\n");
  rig.dir.write_file("answ.dat", twelve_lines("First "));
  UseSavedResponses(rig.state);
  EXPECT_EQ(rig.state.answers.slot(1), "First 1");
  // Replaces the file between two visits, so answers remembered from the first would show up as
  // "First 1".
  rig.dir.write_file("answ.dat", twelve_lines("Second "));
  UseSavedResponses(rig.state);
  EXPECT_EQ(rig.state.answers.slot(1), "Second 1");
}

TEST(SaveResponses, WritesTheFileAndSaysSoUntilAKey) {
  FileBench rig("x{NoEnter}\n");
  rig.state.answers.set_slot(4, "Changed four");
  EXPECT_EQ(run_screen([&] { SaveResponses(rig.state); }), kReturned);
  std::string expected;
  // Joining the answers as they are is right only while none of them needs quotes; the next test
  // covers those that do.
  for (int k = 1; k <= 12; ++k) expected += rig.state.answers.slot(k) + "\r\n";
  EXPECT_EQ(test::read_file(rig.dir / "answ.dat"), expected);

  ASSERT_EQ(rig.sim.shots().size(), 1u);
  const Shot& shot = rig.sim.shots()[0];
  EXPECT_EQ(screen_row(shot, 1), "Answers saved for later use");
  EXPECT_EQ(screen_row(shot, 2), "Go to change response menu again to use the answers");
  EXPECT_EQ(screen_row(shot, 3), "");
  EXPECT_EQ(screen_row(shot, 4), "Hit any key to return to the menu");
  EXPECT_EQ(screen_row(shot, 7), "") << "the screen was cleared first";
  EXPECT_TRUE(rig.sim.transcript()[0].ends_with(" KEY"));
  EXPECT_TRUE(rig.console().keys.empty());
  // The cursor stands after the line as it does after a problem's.
  EXPECT_EQ(rig.display().cursor_row(), 5);
}

TEST(SaveResponses, WritesTheAnswersThatNeedItBetweenQuotes) {
  FileBench rig("x{NoEnter}\n");
  rig.state.answers.set_slot(2, "Maybe, maybe not");
  rig.state.answers.set_slot(3, "  Blanks around  ");
  rig.state.answers.set_slot(4, "say \"hi\"");
  SaveResponses(rig.state);
  // A comma, or blanks at the ends, puts an answer between quotes. Quotes inside an answer do not
  // by themselves, so slot 4 is written bare.
  std::string expected = rig.state.answers.slot(1) + "\r\n" +
                         "\"Maybe, maybe not\"\r\n\"  Blanks around  \"\r\nsay \"hi\"\r\n";
  for (int k = 5; k <= 12; ++k) expected += rig.state.answers.slot(k) + "\r\n";
  EXPECT_EQ(test::read_file(rig.dir / "answ.dat"), expected);
}

TEST(SaveResponses, AnAnswerTheFileCannotHoldIsNamedAndNothingIsWritten) {
  const struct {
    int slot;
    // The length 3 is needed: without it the string would end at the NUL and be just "a". Slot 12
    // shows that even the last answer is checked before the old file is touched. The answer for
    // slot 7 has a comma, which calls for quotes, and also quotes of its own.
    std::string answer;
  } cases[] = {{3, std::string("a\0b", 3)}, {12, "end\x1a"}, {7, "\"quoted\", with a comma"}};
  for (const auto& c : cases) {
    FileBench rig("x{NoEnter}\n");
    rig.dir.write_file("answ.dat", twelve_lines("Old "));
    rig.state.answers.set_slot(c.slot, c.answer);
    EXPECT_EQ(run_screen([&] { SaveResponses(rig.state); }), kReturned);
    EXPECT_EQ(test::read_file(rig.dir / "answ.dat"), twelve_lines("Old "));
    const Shot& shot = rig.sim.shots().at(0);
    EXPECT_EQ(screen_row(shot, 1), "");
    EXPECT_EQ(screen_row(shot, 2), "Response " + std::to_string(c.slot) + " cannot be saved");
    EXPECT_EQ(screen_row(shot, 3), "");
    EXPECT_EQ(screen_row(shot, 4), "Hit any key to return to the menu");
    EXPECT_EQ(rig.state.answers.slot(c.slot), c.answer) << "the table keeps it";
  }
}

TEST(SaveResponses, AFailedSaveShowsItsCauseAndChangesNothing) {
  FileBench rig("x{NoEnter}\n");
  // A directory under the file's name makes the save fail without relying on permissions, which a
  // privileged user would bypass.
  fs::create_directory(rig.dir / "answ.dat");
  EXPECT_EQ(run_screen([&] { SaveResponses(rig.state); }), kReturned);
  EXPECT_TRUE(fs::is_directory(rig.dir / "answ.dat"));
  const Shot& shot = rig.sim.shots().at(0);
  EXPECT_EQ(screen_row(shot, 1), "");
  EXPECT_EQ(screen_row(shot, 2), "Path/File access error");
  EXPECT_EQ(screen_row(shot, 3), "");
  EXPECT_EQ(screen_row(shot, 4), "Hit any key to return to the menu");
}

// Twelve empty answers are the table as the program starts: saving them would blank the
// user's file, so nothing is written, as with any other save that cannot be made.
TEST(SaveResponses, TwelveEmptyAnswersAreNotSavedAndTheFileStays) {
  // The three benches of this test live until its end, and each makes its own directory the
  // current one. Finish with one before creating the next, or its save would go to the wrong
  // directory.
  FileBench bench("x{NoEnter}\n");
  bench.dir.write_file("answ.dat", twelve_lines("Old "));
  for (int k = 1; k <= 12; ++k) bench.state.answers.set_slot(k, "");
  EXPECT_EQ(run_screen([&] { SaveResponses(bench.state); }), kReturned);
  EXPECT_EQ(test::read_file(bench.dir / "answ.dat"), twelve_lines("Old "));
  ASSERT_EQ(bench.sim.shots().size(), 1u);
  const Shot& shot = bench.sim.shots()[0];
  EXPECT_EQ(screen_row(shot, 1), "");
  EXPECT_EQ(screen_row(shot, 2), "There are no responses to save");
  EXPECT_EQ(screen_row(shot, 3), "");
  EXPECT_EQ(screen_row(shot, 4), "Hit any key to return to the menu");
  EXPECT_EQ(screen_row(shot, 7), "") << "the screen was cleared first";
  EXPECT_TRUE(bench.sim.transcript()[0].ends_with(" KEY"));
  EXPECT_TRUE(bench.console().keys.empty()) << "the key is used up";

  // Without a file there is nothing to lose, but an empty file is no use either.
  FileBench fresh("x{NoEnter}\n");
  for (int k = 1; k <= 12; ++k) fresh.state.answers.set_slot(k, "");
  SaveResponses(fresh.state);
  EXPECT_FALSE(fs::exists(fresh.dir / "answ.dat"));
  EXPECT_EQ(screen_row(fresh.sim.shots().at(0), 2), "There are no responses to save");

  // One answer is enough to save.
  FileBench one("x{NoEnter}\n");
  for (int k = 1; k <= 12; ++k) one.state.answers.set_slot(k, "");
  one.state.answers.set_slot(12, "Only this");
  SaveResponses(one.state);
  std::string expected;
  for (int k = 1; k <= 11; ++k) expected += "\r\n";
  EXPECT_EQ(test::read_file(one.dir / "answ.dat"), expected + "Only this\r\n");
  EXPECT_EQ(screen_row(one.sim.shots().at(0), 1), "Answers saved for later use");
}

TEST(SaveResponses, ThenUseSavedResponsesGivesTheSameAnswers) {
  // The first line is the key that ends the save's message; the other two are the question and the
  // "N" that leave the ball.
  FileBench rig("x{NoEnter}\nq\nN\n");
  for (int k = 1; k <= 12; ++k) rig.state.answers.set_slot(k, "Mine " + std::to_string(k));
  // An empty answer in the middle must keep its place: if its line were skipped, "Mine 7" would
  // come back in slot 6.
  rig.state.answers.set_slot(6, "");
  const auto saved = rig.answers();
  SaveResponses(rig.state);
  // Overwrites the table, so that the saved answers can come back only from the file.
  LoadClassicAnswers(rig.state);
  UseSavedResponses(rig.state);
  EXPECT_EQ(rig.answers(), saved);
}

}  // namespace
}  // namespace vornak
