// COMSPEC naming something that cannot run, through the replay program: the exit choice
// shows the closing sequence, then the failure report "Illegal function call", and after a
// key the program ends with status 0.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "host/posix/command_runner.h"
#include "support/child_process.h"
#include "support/process_usage.h"
#include "support/replay_runner.h"
#include "support/screen_text.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

using test::find_text;
using test::screen_dump;
using test::TempDir;

struct BadInterpreter {
  const char* name;
  // Prepares the directory and gives the value of COMSPEC.
  std::function<std::string(const TempDir&)> comspec;
};

void PrintTo(const BadInterpreter& c, std::ostream* out) {
  *out << c.name;
}

class ComspecThatCannotRun : public ::testing::TestWithParam<BadInterpreter> {};

TEST_P(ComspecThatCannotRun, EndsInTheClosingSequenceAndTheFailureReport) {
  const TempDir dir;
  const std::string comspec = GetParam().comspec(dir);
  const test::ReplayRun run = run_replay(dir, "X\n\n", {}, {"COMSPEC=" + comspec});
  EXPECT_EQ(run.process.status, 0) << run.process.err;
  ASSERT_EQ(run.transcript.size(), 3u);
  EXPECT_TRUE(run.transcript[0].ends_with(" Enter Selection"));
  EXPECT_TRUE(run.transcript[1].ends_with(" KEY")) << "the report waits for a key";
  EXPECT_EQ(run.transcript[2], "END 0");
  ASSERT_EQ(run.shots.size(), 2u);
  const Shot& report = run.shots[1];
  EXPECT_EQ(report.mode, 12);
  EXPECT_EQ(find_text(report, "Thank You for trying this program."), std::make_pair(1, 1))
      << screen_dump(report);
  const auto row = find_text(report, "Illegal function call in module QUIVANT  at address");
  ASSERT_TRUE(row) << screen_dump(report);
  EXPECT_EQ(row->second, 1);
  EXPECT_EQ(find_text(report, "Hit any key to return to system"),
            std::make_pair(row->first + 2, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Interpreters, ComspecThatCannotRun,
    ::testing::Values(
        BadInterpreter{"Missing", [](const TempDir& dir) { return (dir / "nothing").string(); }},
        BadInterpreter{"Empty", [](const TempDir&) { return std::string(); }},
        BadInterpreter{"NotOnThePath",
                       [](const TempDir&) { return std::string("no-such-shell-x7"); }},
        BadInterpreter{"Directory",
                       [](const TempDir& dir) {
                         std::filesystem::create_directory(dir / "shell");
                         return (dir / "shell").string();
                       }},
        BadInterpreter{"NotExecutable",
                       [](const TempDir& dir) {
                         return dir.write_file("shell", "#!/bin/sh\necho hi\n").string();
                       }},
        BadInterpreter{"ItsInterpreterIsMissing",
                       [](const TempDir& dir) {
                         const auto path = dir.write_file("shell", "#!/nonexistent/sh\n");
                         ::chmod(path.c_str(), 0755);
                         return path.string();
                       }},
        BadInterpreter{"NotAProgram",
                       [](const TempDir& dir) {
                         const auto path = dir.write_file("shell", std::string(64, '\x7f'));
                         ::chmod(path.c_str(), 0755);
                         return path.string();
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// An interpreter that prints far more than the memory left holds (here 256 MB where about
// 48 MB can be had): the program may show what fits or report "Out of memory", but it must
// end in one of its own ways, not die of it.
TEST(ComspecThatPrintsWithoutEnd, DoesNotBringTheProgramDown) {
  if (test::kAddressSanitizer) GTEST_SKIP() << "no address space limit under ASan";
  const TempDir dir;
  const auto interpreter =
      dir.write_file("shell", "#!/bin/sh\nhead -c 268435456 /dev/zero | tr '\\0' x\n");
  ::chmod(interpreter.c_str(), 0755);
  const test::ScopedEnv comspec("COMSPEC", interpreter.c_str());
  const test::ChildOutcome outcome = test::in_child([] {
    if (!test::limit_address_space(48 << 20)) return 99;
    test::SimOptions options;
    options.command_runner = run_command_line;
    const test::SimRun run = test::run_sim("X\n\n", options);
    return run.script_exhausted ? 3 : run.status;
  });
  if (outcome.exit_code == 99) GTEST_SKIP() << "cannot limit the address space";
  EXPECT_EQ(outcome.signal, 0) << "the program died of signal " << outcome.signal;
  EXPECT_NE(outcome.exit_code, test::kChildThrew)
      << "an exception left the program (std::bad_alloc; in vornak itself std::terminate)";
  EXPECT_EQ(outcome.exit_code, 0);
}

}  // namespace
}  // namespace vornak
