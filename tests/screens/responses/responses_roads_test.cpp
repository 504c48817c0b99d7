// The responses menu from the main menu, end to end on the simulated host: editing,
// saving, and using the answers file, with it and without.
#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

using test::run_sim;
using test::screen_row;
using test::shot_at;
using test::SimOptions;
using test::TempDir;
using test::waits_at;

SimOptions in(const TempDir& dir) {
  SimOptions options;
  options.directory = dir.path();
  return options;
}

std::string twelve(std::string_view prefix, std::string_view end = "\n") {
  std::string lines;
  for (int k = 1; k <= 12; ++k) lines += std::string(prefix) + std::to_string(k) + std::string(end);
  return lines;
}

TEST(ResponsesRoad, ChangeAllThenSaveThenUseTheSavedAnswers) {
  TempDir dir;
  const std::string script = "A\nB\n" + twelve("Mine ") +
                             "5\nFive\nN\n"     // change one more, then back to the menu
                             "E\nx{NoEnter}\n"  // save, and a key
                             "A\nwhat\nN\n"     // the ball with the saved answers
                             "D\n\n";           // main menu, which ends the program
  const test::SimRun run = run_sim(script, in(dir));
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);

  const Shot& list = shot_at(run, "Which number would you like to change?");
  EXPECT_EQ(screen_row(list, 1), "Mine 1") << "mode 2: the first row scrolled off";
  EXPECT_EQ(screen_row(list, 23), "Mine 12");

  std::string expected;
  for (int k = 1; k <= 12; ++k)
    expected += (k == 5 ? "Five" : "Mine " + std::to_string(k)) + "\r\n";
  EXPECT_EQ(test::read_file(dir / "answ.dat"), expected);

  const Shot& saved = shot_at(run, "KEY");
  EXPECT_EQ(screen_row(saved, 1), "Answers saved for later use");
  EXPECT_EQ(screen_row(saved, 2), "Go to change response menu again to use the answers");
  EXPECT_EQ(screen_row(saved, 3), "");
  EXPECT_EQ(screen_row(saved, 4), "Hit any key to return to the menu");

  const Shot& ball = shot_at(run, "do you want to ask again (Y or N)");
  EXPECT_EQ(ball.mode, 12);
  const std::string answer = screen_row(ball, 26);
  EXPECT_TRUE(answer == "Five" || answer.rfind("Mine ", 0) == 0) << answer;
  EXPECT_EQ(ball.at(330, 150), 15) << "the classic ball, since no style was ever set";

  // After the ball the menu stands on the mode 12 screen.
  const Shot& menu = shot_at(run, "Enter a letter", waits_at(run, "Enter a letter") - 1);
  EXPECT_EQ(menu.mode, 12);
  EXPECT_EQ(screen_row(menu, 5), "(E) Save responses");
}

TEST(ResponsesRoad, AQuotedAnswerWithACommaIsSavedAndReadBackInItsSlot) {
  TempDir dir;
  // The first answer typed between quotes, as the item rule asks for a comma; saved, read
  // back with "A", and listed by "C".
  const std::string script = "A\nB\n\"Maybe, maybe not\"\n" + twelve("Mine ").substr(7) +
                             "0\n\n"
                             "E\nx{NoEnter}\n"
                             "A\nq\nN\n"
                             "C\n0\n\n"
                             "D\n\n";
  const test::SimRun run = run_sim(script, in(dir));
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);
  EXPECT_TRUE(test::read_file(dir / "answ.dat").starts_with("\"Maybe, maybe not\"\r\nMine 2\r\n"));
  // The list after reading the file back: slot 1 in mode 12, every later slot in its place.
  const Shot& list = shot_at(run, "Which number would you like to change?", 1);
  EXPECT_EQ(screen_row(list, 2), "Maybe, maybe not");
  for (int k = 2; k <= 12; ++k) EXPECT_EQ(screen_row(list, 2 * k), "Mine " + std::to_string(k));
}

TEST(ResponsesRoad, AAWithoutAFileShowsFileNotFoundAndTheMenuAgain) {
  TempDir dir;
  const test::SimRun run = run_sim("A\nA\nx{NoEnter}\nD\n\n", in(dir));
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);
  const Shot& problem = shot_at(run, "KEY");
  EXPECT_EQ(problem.mode, 2);
  EXPECT_EQ(screen_row(problem, 6), "Enter a letter? A");
  EXPECT_EQ(screen_row(problem, 7), "");
  EXPECT_EQ(screen_row(problem, 8), "File not found");
  EXPECT_EQ(screen_row(problem, 9), "");
  EXPECT_EQ(screen_row(problem, 10), "Hit any key to return to the menu");
  const Shot& again = shot_at(run, "Enter a letter", 1);
  EXPECT_EQ(screen_row(again, 1), "(A) Use currently saved responses");
  EXPECT_EQ(screen_row(again, 7), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "answ.dat")) << "reading writes nothing";
}

TEST(ResponsesRoad, AAWithAFileShowsTheBallWithItsAnswers) {
  TempDir dir;
  dir.write_file("answ.dat", twelve("Saved ", "\r\n"));
  const test::SimRun run = run_sim("A\nA\nq\nN\nD\n\n", in(dir));
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);
  const Shot& ball = shot_at(run, "do you want to ask again (Y or N)");
  EXPECT_EQ(screen_row(ball, 26).rfind("Saved ", 0), 0u) << screen_row(ball, 26);
  EXPECT_EQ(waits_at(run, "Enter a letter"), 2) << "N leads back to the responses menu";
  EXPECT_EQ(waits_at(run, "Enter Selection"), 2);
}

TEST(ResponsesRoad, AnUpperCaseFileIsFoundToo) {
  TempDir dir;
  dir.write_file("ANSW.DAT", twelve("Upper ", "\r\n"));
  const test::SimRun run = run_sim("A\nA\nq\nN\nD\n\n", in(dir));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(screen_row(shot_at(run, "do you want to ask again (Y or N)"), 26).rfind("Upper ", 0),
            0u);
}

}  // namespace
}  // namespace vornak
