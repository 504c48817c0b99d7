// The vornak-replay program: options, script errors, exit statuses and what it records.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/picture_compare.h"
#include "support/png_reader.h"
#include "support/replay_runner.h"
#include "support/screen_text.h"

namespace vornak {
namespace {

using namespace vornak::test;

// Each option's name is only searched for in standard output, so the help text may be reworded or
// reordered as long as all six names stay in it.
TEST(Replay, HelpDescribesTheOptions) {
  const TempDir dir;
  const ProcessResult result = run_process({VORNAK_REPLAY, "--help"}, dir.path());
  EXPECT_EQ(result.status, 0);
  for (const char* option :
       {"--keys", "--clock", "--shots", "--transcript", "--sound-log", "--version"}) {
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
  // --help ends the reading: what follows it is not looked at.
  const ProcessResult later = run_process({VORNAK_REPLAY, "--help", "--nope"}, dir.path());
  // An unknown option alone gives status 2, so status 0, the same text and an empty error stream
  // together show that reading stopped at --help.
  EXPECT_EQ(later.status, 0);
  EXPECT_EQ(later.out, result.out);
  EXPECT_EQ(later.err, "");
}

// The version is the project's own, as CMakeLists.txt gives it.
TEST(Replay, VersionIsTheProjectVersion) {
  const std::string cmake =
      read_file(std::filesystem::path(VORNAK_FIXTURES) / "../../CMakeLists.txt");
  std::smatch version;
  // The group takes digits and dots, so "project(vornak VERSION 1.2.3" yields "1.2.3". The match
  // refers into cmake, which must stay alive and unchanged while version is in use.
  ASSERT_TRUE(
      std::regex_search(cmake, version, std::regex(R"(project\(vornak VERSION ([0-9.]+))")));
  const TempDir dir;
  // The loop's option comes after a --version already on the line. With --help in second place the
  // output is still the bare version, so the first of the two decides.
  for (const char* option : {"--version", "--help"}) {
    SCOPED_TRACE(option);
    const ProcessResult result = run_process({VORNAK_REPLAY, "--version", option}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "vornak-replay " + version[1].str() + "\n");
    EXPECT_EQ(result.err, "");
  }
}

// Each bad command line gets one line of ours naming what is wrong, then the pointer to
// --help, and status 2, by the rule vornak's command line follows too: a name may be
// shortened where only one option begins so, the value comes after '=' or as the next
// argument, and only the first error is told.
TEST(Replay, BadOptionsExitWithStatus2AndSayWhy) {
  const std::string clock = " for --clock (expected HH:MM:SS.hh)";
  // Some rows differ by little. "--s" begins both --shots and --sound-log and is refused, while
  // "--c" and "--cl" fit --clock alone. An option that needs a value takes the next argument even
  // if it looks like an option, so "--keys --help" looks for a script named --help. Errors are met
  // from left to right: "--clock x --nope" complains of x, and the --help after "--nope" does not
  // rescue the line.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--nope"}, "unknown option '--nope'"},
      {{"--nope=3"}, "unknown option '--nope'"},
      {{"keys.txt"}, "unexpected argument 'keys.txt'"},
      {{"-k"}, "unknown option '-k'"},
      {{"-keys", "x"}, "unknown option '-keys'"},
      {{"-"}, "unexpected argument '-'"},
      {{"--", "--keys", "x"}, "unexpected argument '--keys'"},
      {{"--keyss", "keys.txt"}, "unknown option '--keyss'"},
      {{"--s", "x"}, "ambiguous option '--s' (--shots, --sound-log)"},
      {{"--help=x"}, "option '--help' takes no value"},
      {{"--version=1"}, "option '--version' takes no value"},
      {{"--shots=out", "--nope", "--help"}, "unknown option '--nope'"},
      {{"--keys"}, "option '--keys' needs a value"},
      {{"--clock"}, "option '--clock' needs a value"},
      {{"--cl"}, "option '--clock' needs a value"},
      {{"--keys", "missing.txt"}, "cannot read the key script missing.txt"},
      {{"--keys=missing.txt"}, "cannot read the key script missing.txt"},
      {{"--key", "missing.txt"}, "cannot read the key script missing.txt"},
      {{"--keys", "--help"}, "cannot read the key script --help"},
      {{"--clock", "24:00:00.00"}, "bad value '24:00:00.00'" + clock},
      {{"--clock", "12:60:00.00"}, "bad value '12:60:00.00'" + clock},
      {{"--clock", "12:00"}, "bad value '12:00'" + clock},
      {{"--clock", "1:02:03.04"}, "bad value '1:02:03.04'" + clock},
      {{"--clock=12:00:00.100"}, "bad value '12:00:00.100'" + clock},
      {{"--c=noon"}, "bad value 'noon'" + clock},
      {{"--clock", "x", "--nope"}, "bad value 'x'" + clock},
  };
  for (const auto& [args, message] : cases) {
    std::string line;
    for (const auto& arg : args) line += " " + arg;
    SCOPED_TRACE(line);
    // A new directory for each case keeps missing.txt missing, whatever an earlier case left
    // behind.
    const TempDir dir;
    std::vector<std::string> argv = {VORNAK_REPLAY};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProcessResult result = run_process(argv, dir.path());
    EXPECT_EQ(result.status, 2);
    // The whole error stream is compared, so a second complaint or a changed hint fails here, not
    // just a wrong first message.
    EXPECT_EQ(result.err, "vornak-replay: " + message + "\nTry 'vornak-replay --help'.\n");
    EXPECT_EQ(result.out, "");
  }
}

TEST(Replay, BadScriptLineExitsWithStatus2NamingTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"B\nN\n{Bogus}\n", "line 3"},
      {"# comment\n@soon 1\nB\n", "line 2"},
      {"@at 1\n", "line 1"},
  };
  for (const auto& [script, line] : cases) {
    SCOPED_TRACE(script);
    const TempDir dir;
    const ReplayRun run = run_replay(dir, script);
    EXPECT_EQ(run.process.status, 2);
    EXPECT_NE(run.process.err.find(line), std::string::npos) << run.process.err;
    // In the first case two good lines precede the bad one, so having no shots means the whole
    // script is checked before any key is played.
    EXPECT_TRUE(run.shots.empty());  // nothing ran
  }
}

// The script is a single newline, which is the empty reply itself.
TEST(Replay, AnEmptyReplyAtTheMainMenuEndsAtOnceAndRecordsTheMenu) {
  const TempDir dir;
  const ReplayRun run = run_replay(dir, "\n");
  EXPECT_EQ(run.process.status, 0) << run.process.err;
  ASSERT_EQ(run.transcript.size(), 2u);
  // Only the end of the line is compared, leaving its beginning free. The 11 and 25 are the row
  // and column at which the prompt is read from the picture below.
  EXPECT_TRUE(run.transcript[0].ends_with(" 11 25 Enter Selection")) << run.transcript[0];
  EXPECT_EQ(run.transcript[1], "END 0");

  ASSERT_EQ(run.shots.size(), 1u);
  const Shot& menu = run.shots[0];
  EXPECT_EQ(menu.mode, 2);
  EXPECT_EQ(menu.width, 640);
  EXPECT_EQ(menu.height, 200);
  // The numbers are row, column and count of characters. The count must match the expected text
  // exactly: the prompt's 17 take in the space after the question mark.
  EXPECT_EQ(screen_text(menu, 6, 30, 4), "MENU") << screen_dump(menu);
  EXPECT_EQ(screen_text(menu, 7, 25, 35), "(A) Change Responses of your Vornak");
  EXPECT_EQ(screen_text(menu, 8, 25, 18), "(B) Classic Vornak");
  EXPECT_EQ(screen_text(menu, 9, 25, 17), "(C) Custom Vornak");
  EXPECT_EQ(screen_text(menu, 10, 25, 15), "(X) Exit Vornak");
  EXPECT_EQ(screen_text(menu, 11, 25, 17), "Enter Selection? ");
  ASSERT_TRUE(run.final_shot);

  // Paletted, 8 bits, all sixteen entries, 6-bit levels widened (white 63 -> 255).
  const auto png = read_png(dir / "shots/0001.png");
  // The reader's result may be empty, so this has to stop the test before the fields are read
  // through it.
  ASSERT_TRUE(png);
  EXPECT_EQ(png->colour_type, 3);
  EXPECT_EQ(png->bit_depth, 8);
  ASSERT_EQ(png->palette.size(), 16u);
  EXPECT_EQ(png->palette[0], (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(png->palette[1], (std::array<std::uint8_t, 3>{255, 255, 255}));

  // The sound log has the title's pacing pauses and its first note.
  ASSERT_FALSE(run.sound_log.empty());
  EXPECT_EQ(run.sound_log[0], "0 0 19");
  // The note is matched by the end of its line and may stand anywhere in the log, whereas the
  // first entry is fixed whole.
  EXPECT_NE(std::find_if(run.sound_log.begin(), run.sound_log.end(),
                         [](const std::string& l) { return l.ends_with(" 7040 262"); }),
            run.sound_log.end());
}

// A comment line supplies no key, unlike the bare newline of the test before, so the program
// reaches the same prompt and finds nothing to read.
TEST(Replay, RunningOutOfKeysExitsWithStatus3AndKeepsTheRecordSoFar) {
  const TempDir dir;
  const ReplayRun run = run_replay(dir, "# nothing to type\n");
  EXPECT_EQ(run.process.status, 3);
  EXPECT_NE(run.process.err.find("ran out"), std::string::npos) << run.process.err;
  ASSERT_EQ(run.transcript.size(), 2u);
  EXPECT_TRUE(run.transcript[0].ends_with(" 11 25 Enter Selection"));
  // The number after END is the exit status, here 3 where a normal end writes 0.
  EXPECT_EQ(run.transcript[1], "END 3");
  EXPECT_EQ(run.shots.size(), 1u);
}

TEST(Replay, TheSameScriptAndClockGiveTheSamePicturesAnotherClockOthers) {
  // Each run records into its own directory, so no run can pick up another's pictures or logs.
  const TempDir a, b, c;
  const ReplayRun first = run_replay(a, "\n", {"--clock", "12:00:00.00"});
  const ReplayRun again = run_replay(b, "\n", {"--clock=12:00:00.00"});
  const ReplayRun other = run_replay(c, "\n");
  // Shortened, given twice (the later counts) and closed by "--".
  const TempDir d;
  // If the earlier value counted, this run would start at one o'clock and its picture should not
  // match the first run's.
  const ReplayRun shortened = run_replay(d, "\n", {"--cl", "01:00:00.00", "--c=12:00:00.00", "--"});
  ASSERT_EQ(first.shots.size(), 1u);
  ASSERT_EQ(again.shots.size(), 1u);
  ASSERT_EQ(other.shots.size(), 1u);
  ASSERT_EQ(shortened.shots.size(), 1u) << shortened.process.err;
  EXPECT_TRUE(shots_equal(first.shots[0], again.shots[0]));
  EXPECT_TRUE(shots_equal(first.shots[0], shortened.shots[0]));
  EXPECT_EQ(first.transcript, again.transcript);
  EXPECT_EQ(first.sound_log, again.sound_log);
  // The run without --clock has to start from some time other than noon for this to hold.
  EXPECT_FALSE(shots_equal(first.shots[0], other.shots[0]));  // the discs fall elsewhere
}

TEST(Replay, WithoutClockTheScriptsClockLineCountsAndClockOverridesIt) {
  const TempDir a, b, c;
  const ReplayRun given = run_replay(a, "\n", {"--clock", "12:00:00.00"});
  // The first newline ends the clock line and the second is the empty reply. Without the second
  // the script would run out of keys.
  const ReplayRun recorded = run_replay(b, "# clock 12:00:00.00\n\n");
  const ReplayRun overridden = run_replay(c, "# clock 12:00:00.00\n\n", {"--clock", "00:00:00.00"});
  ASSERT_EQ(given.shots.size(), 1u);
  ASSERT_EQ(recorded.shots.size(), 1u);
  ASSERT_EQ(overridden.shots.size(), 1u);
  EXPECT_TRUE(shots_equal(given.shots[0], recorded.shots[0]));
  EXPECT_EQ(given.transcript, recorded.transcript);
  // Differing from the noon picture shows that the script's own clock line lost to the option.
  EXPECT_FALSE(shots_equal(given.shots[0], overridden.shots[0]));
}

TEST(Replay, UsesComspecAndReportsAnInterpreterThatCannotStart) {
  const TempDir dir;
  // X picks the exit and the blank line answers the key wait that follows the error. That wait is
  // the extra transcript entry ending in KEY, and the status is still 0.
  const ReplayRun run = run_replay(dir, "X\n\n", {}, {"COMSPEC=/nonexistent/COMMAND.COM"});
  EXPECT_EQ(run.process.status, 0) << run.process.err;
  ASSERT_EQ(run.transcript.size(), 3u);
  EXPECT_TRUE(run.transcript[1].ends_with(" KEY")) << run.transcript[1];
  ASSERT_EQ(run.shots.size(), 2u);
  EXPECT_TRUE(find_text(run.shots[1], "Illegal function call")) << screen_dump(run.shots[1]);
  EXPECT_TRUE(find_text(run.shots[1], "Hit any key to return to system"));
}

TEST(Replay, WithoutComspecTheExitLinesPrintNothingAndClsClearsTheScreen) {
  const TempDir dir;
  // A name without "=" leaves the variable unset, in contrast to giving it a value. No key wait
  // follows here, so X is the only reply needed.
  const ReplayRun run = run_replay(dir, "X\n", {}, {"COMSPEC"});
  EXPECT_EQ(run.process.status, 0) << run.process.err;
  EXPECT_EQ(run.transcript.back(), "END 0");
  ASSERT_TRUE(run.final_shot);
  EXPECT_EQ(run.final_shot->mode, 12);
  // A picture of the same size filled with attribute 0 is compared whole, so a single leftover
  // pixel fails the test.
  const std::vector<std::uint8_t> cleared(run.final_shot->pixels.size(), 0);
  EXPECT_EQ(run.final_shot->pixels, cleared) << screen_dump(*run.final_shot);
}

TEST(Replay, TheExitChoiceRunsBothCommandsThroughComspecInTheCurrentDirectory) {
  const TempDir dir;
  const auto interpreter =
      dir.write_file("interp", "#!/bin/sh\necho \"$1 $2\" >> ran.txt\necho RAN-$2\n");
  // The file must be executable to be started as a program; otherwise this would become the case
  // of an interpreter that cannot start.
  chmod(interpreter.c_str(), 0755);
  const ReplayRun run = run_replay(dir, "X\n", {}, {"COMSPEC=./interp"});
  EXPECT_EQ(run.process.status, 0) << run.process.err;
  EXPECT_EQ(run.transcript.back(), "END 0");
  // Finding ran.txt in the test's directory shows where the commands ran, since both it and
  // ./interp are relative paths. The order of the two lines counts too.
  EXPECT_EQ(read_lines(dir / "ran.txt"), (std::vector<std::string>{"/C echo off", "/C cls"}));
  ASSERT_TRUE(run.final_shot);
  EXPECT_TRUE(find_text(*run.final_shot, "RAN-cls")) << screen_dump(*run.final_shot);
}

}  // namespace
}  // namespace vornak
