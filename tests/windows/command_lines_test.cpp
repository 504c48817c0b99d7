// The program's command lines on Windows (host/windows/command_runner.cpp), run under wine:
// through cmd.exe, its output collected, "cls" clearing the screen whatever cmd.exe
// prints, a stop ending the whole tree.
#include "host/system/command_lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/temp_dir.h"

namespace vornak {
namespace {

TEST(WindowsCommandLines, OutputComesBackAsCmdPrintsIt) {
  const CommandResult result = run_host_command("echo hello& echo there 1>&2");
  EXPECT_EQ(result.status, CommandResult::Status::Ran);
  EXPECT_FALSE(result.cleared_screen);
  EXPECT_EQ(result.output, "hello\r\nthere \r\n");
}

TEST(WindowsCommandLines, EchoOffPrintsNothing) {
  const CommandResult result = run_host_command("echo off");
  EXPECT_EQ(result.status, CommandResult::Status::Ran);
  EXPECT_FALSE(result.cleared_screen);
  EXPECT_EQ(result.output, "");
}

TEST(WindowsCommandLines, ClsClearsTheScreenWhateverCmdPrints) {
  for (const char* line : {"cls", "CLS", " Cls "}) {
    const CommandResult result = run_host_command(line);
    EXPECT_EQ(result.status, CommandResult::Status::Ran) << line;
    EXPECT_TRUE(result.cleared_screen) << line;
    EXPECT_EQ(result.output, "") << line;
  }
  EXPECT_FALSE(run_host_command("echo cls").cleared_screen);
}

TEST(WindowsCommandLines, AMissingInterpreterCannotStart) {
  test::TempDir dir;
  const test::ScopedEnv comspec("COMSPEC", (dir / "no such.exe").string().c_str());
  EXPECT_EQ(run_host_command("echo off").status, CommandResult::Status::CannotStart);
}

TEST(WindowsCommandLines, OnlyTheEndOfALongOutputIsKeptFromALine) {
  // About 200 KB of numbered lines (cmd.exe under wine prints some 1,000 lines a second).
  const CommandResult result = run_host_command(
      "for /L %i in (1,1,3000) do @echo line %i "
      "-------------------------------------------------------");
  ASSERT_EQ(result.status, CommandResult::Status::Ran);
  EXPECT_LE(result.output.size(), 128u * 1024);
  EXPECT_TRUE(result.output.starts_with("line ")) << result.output.substr(0, 20);
  EXPECT_TRUE(result.output.ends_with(
      "line 3000 -------------------------------------------------------\r\n"));
}

TEST(WindowsCommandLines, AStopEndsTheCommandAndWhatItStarted) {
  // cmd.exe starts a second cmd.exe that would run for minutes; both end with the stop.
  const auto start = std::chrono::steady_clock::now();
  int asked = 0;
  const CommandResult result = run_host_command(
      "start /b cmd.exe /C \"for /L %i in (1,1,100000000) do @rem\" & "
      "for /L %i in (1,1,100000000) do @rem",
      [&] { return ++asked > 2; });
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.status, CommandResult::Status::Ran);
  EXPECT_LT(took, std::chrono::seconds(10));
}

}  // namespace
}  // namespace vornak
