// answ.dat in every bad shape, through the whole program: a file that cannot be used shows
// its message and "Hit any key to return to the menu", leaves the answers as they were and
// the program goes on; bytes of any kind either give twelve answers or such a message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "host/posix/posix_files.h"
#include "screens/responses/answers_file.h"
#include "screens/responses/file_problem.h"
#include "support/child_process.h"
#include "support/own_answers.h"
#include "support/png_reader.h"
#include "support/replay_runner.h"
#include "support/screen_text.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using test::kListAnswersThenEnd;
using test::own_answer;
using test::read_file;
using test::screen_dump;
using test::screen_row;
using test::script_to_responses_with_own_answers;
using test::shot_at;
using test::TempDir;
using test::waits_at;

// The whole road: own answers, "A" with the bad file, a key, then the list of answers.
std::string script_with_bad_file() {
  return script_to_responses_with_own_answers() + "A\nx{NoEnter}\n" +
         std::string(kListAnswersThenEnd);
}

// Everything in a directory, names and contents, to see that reading changed nothing.
std::map<std::string, std::string> contents_of(const fs::path& dir) {
  std::map<std::string, std::string> all;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const bool regular = fs::is_regular_file(fs::symlink_status(entry.path()));
    all[fs::relative(entry.path(), dir).string()] = regular ? read_file(entry.path()) : "(other)";
  }
  return all;
}

// The shot at the key wait shows the problem below the menu's prompt; the list shown after
// it holds the own answers.
void expect_problem_then_own_answers(const std::vector<std::string>& transcript,
                                     const std::vector<Shot>& shots, std::string_view message) {
  const auto key = std::find_if(transcript.begin(), transcript.end(),
                                [](const std::string& line) { return line.ends_with(" KEY"); });
  ASSERT_NE(key, transcript.end()) << "no wait for a key";
  const std::size_t at = static_cast<std::size_t>(key - transcript.begin());
  ASSERT_LT(at, shots.size());
  const Shot& problem = shots[at];
  EXPECT_EQ(screen_row(problem, 6), "Enter a letter? A") << screen_dump(problem);
  EXPECT_EQ(screen_row(problem, 7), "");
  EXPECT_EQ(screen_row(problem, 8), message) << screen_dump(problem);
  EXPECT_EQ(screen_row(problem, 9), "");
  EXPECT_EQ(screen_row(problem, 10), "Hit any key to return to the menu");

  // The next waits: the responses menu again, then the list of "C".
  ASSERT_GT(transcript.size(), at + 2);
  EXPECT_TRUE(transcript[at + 1].ends_with(" Enter a letter")) << transcript[at + 1];
  EXPECT_TRUE(transcript[at + 2].ends_with("Which number would you like to change?"));
  const Shot& list = shots[at + 2];
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(screen_row(list, 2 * k - 1), own_answer(k)) << "slot " << k << "\n"
                                                          << screen_dump(list);
  }
}

struct BadFile {
  const char* name;
  std::function<void(const TempDir&)> prepare;
  const char* message;
};

void PrintTo(const BadFile& c, std::ostream* out) {
  *out << c.name;
}

std::string lines(int count, std::string_view prefix = "File ") {
  std::string bytes;
  for (int k = 1; k <= count; ++k) bytes += std::string(prefix) + std::to_string(k) + "\r\n";
  return bytes;
}

class UnusableAnswersFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnusableAnswersFile, ShowsTheMessageKeepsTheAnswersAndGoesOn) {
  TempDir dir;
  GetParam().prepare(dir);
  const auto before = contents_of(dir.path());
  test::SimOptions options;
  options.directory = dir.path();
  const test::SimRun run = test::run_sim(script_with_bad_file(), options);
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);
  EXPECT_EQ(run.script_lines_left, 0u);
  expect_problem_then_own_answers(run.transcript, run.shots, GetParam().message);
  EXPECT_EQ(contents_of(dir.path()), before) << "reading wrote nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableAnswersFile,
    ::testing::Values(
        BadFile{"Missing", [](const TempDir&) {}, "File not found"},
        BadFile{"Directory",
                [](const TempDir& dir) {
                  fs::create_directory(dir / "answ.dat");
                  dir.write_file("answ.dat/inside", lines(12));
                },
                "Path/File access error"},
        BadFile{"Pipe", [](const TempDir& dir) { ::mkfifo((dir / "answ.dat").c_str(), 0644); },
                "Path/File access error"},
        BadFile{"DanglingLink",
                [](const TempDir& dir) { fs::create_symlink(dir / "gone", dir / "answ.dat"); },
                "File not found"},
        BadFile{"Empty", [](const TempDir& dir) { dir.write_file("answ.dat", ""); },
                "Input past end of file"},
        BadFile{"OnlyNuls",
                [](const TempDir& dir) { dir.write_file("answ.dat", std::string(65536, '\0')); },
                "Input past end of file"},
        BadFile{"OnlyBlanks",
                [](const TempDir& dir) { dir.write_file("answ.dat", std::string(5000, ' ')); },
                "Input past end of file"},
        BadFile{"NulsBetweenElevenAnswers",
                [](const TempDir& dir) {
                  std::string bytes = lines(11);
                  for (std::size_t i = bytes.size(); i > 0; --i) bytes.insert(i - 1, 1, '\0');
                  dir.write_file("answ.dat", bytes);
                },
                "Input past end of file"},
        BadFile{
            "CtrlZBeforeTheTwelfth",
            [](const TempDir& dir) { dir.write_file("answ.dat", lines(5) + "\x1a" + lines(12)); },
            "Input past end of file"},
        BadFile{"CtrlZFirst",
                [](const TempDir& dir) { dir.write_file("answ.dat", "\x1a" + lines(12)); },
                "Input past end of file"},
        BadFile{"LineFeedsOnly",
                [](const TempDir& dir) {
                  std::string bytes;
                  for (int k = 1; k <= 20; ++k) bytes += "File " + std::to_string(k) + "\n";
                  dir.write_file("answ.dat", bytes);
                },
                "Input past end of file"},
        BadFile{"UnclosedQuoteSwallowsTheRest",
                [](const TempDir& dir) { dir.write_file("answ.dat", lines(3) + "\"" + lines(12)); },
                "Input past end of file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Permission bits do not stop root, so the replay runs as an ordinary user (nobody) then.
// Returns the replay's exit status, or -1 when it could not be started that way.
int run_replay_as_ordinary_user(const TempDir& dir, std::string_view script) {
  dir.write_file("keys.txt", script);
  fs::permissions(dir.path(), fs::perms::all);
  const test::ChildOutcome outcome = test::in_child([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 120;
    if (::chdir(dir.path().c_str()) != 0) return 121;
    const char* const argv[] = {VORNAK_REPLAY, "--keys",       "keys.txt",       "--shots",
                                "shots",       "--transcript", "transcript.txt", nullptr};
    ::execv(argv[0], const_cast<char* const*>(argv));
    return 122;
  });
  return outcome.exit_code >= 120 ? -1 : outcome.exit_code;
}

TEST(UnreadableAnswersFile, ShowsTheAccessErrorKeepsTheAnswersAndGoesOn) {
  TempDir dir;
  const std::string bytes = lines(12);
  dir.write_file("answ.dat", bytes);
  fs::permissions(dir / "answ.dat", fs::perms::none);
  const int status = run_replay_as_ordinary_user(dir, script_with_bad_file());
  if (status < 0) GTEST_SKIP() << "cannot run the replay as an ordinary user";
  EXPECT_EQ(status, 0);

  const std::vector<std::string> transcript = test::read_lines(dir / "transcript.txt");
  ASSERT_FALSE(transcript.empty());
  EXPECT_EQ(transcript.back(), "END 0");
  std::vector<Shot> shots;
  for (std::size_t n = 1; n < transcript.size(); ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "shots/%04zu.png", n);
    std::optional<Shot> shot = test::read_shot_png(dir / name);
    ASSERT_TRUE(shot) << name;
    shots.push_back(std::move(*shot));
  }
  expect_problem_then_own_answers(transcript, shots, "Path/File access error");
  fs::permissions(dir / "answ.dat", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read_file(dir / "answ.dat"), bytes);
}

// Random bytes, NULs, Ctrl+Z, quotes and control characters included: either twelve answers
// come out and the ball shows one of them, or there are fewer and the message says so.
// Either way the list of "C" then shows what the table holds, and the program ends well.
TEST(BinaryAnswersFile, GivesTwelveAnswersOrTheMessageAndTheProgramGoesOn) {
  std::mt19937 random(20240613);
  int balls = 0, problems = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    std::string bytes(1 + random() % 6000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // Half the files without Ctrl+Z, which would end most of them early.
    if (round % 2 == 0) std::replace(bytes.begin(), bytes.end(), '\x1a', 'z');
    dir.write_file("answ.dat", bytes);

    bool twelve = true;
    try {
      PosixFiles files(dir.path());
      read_answers_file(files);
    } catch (const AnswersFileError& error) {
      ASSERT_EQ(error.problem, FileProblem::InputPastEndOfFile);
      twelve = false;
    }
    const std::string after_a = twelve ? "question\nN\n" : "x{NoEnter}\n";
    test::SimOptions options;
    options.directory = dir.path();
    const test::SimRun run = test::run_sim(
        script_to_responses_with_own_answers() + "A\n" + after_a + std::string(kListAnswersThenEnd),
        options);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.script_exhausted);
    EXPECT_EQ(run.script_lines_left, 0u);
    EXPECT_EQ(waits_at(run, "do you want to ask again (Y or N)"), twelve ? 1 : 0);
    EXPECT_EQ(waits_at(run, "KEY"), twelve ? 0 : 1);
    EXPECT_EQ(waits_at(run, "Which number would you like to change?"), 2) << "setting up, then C";
    EXPECT_EQ(read_file(dir / "answ.dat"), bytes);
    (twelve ? balls : problems) += 1;
  }
  EXPECT_GT(balls, 0);
  EXPECT_GT(problems, 0);
}

}  // namespace
}  // namespace vornak
