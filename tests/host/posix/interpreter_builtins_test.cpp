// The exit's two command lines without COMSPEC: carried out at once, "echo off" printing
// nothing and "cls" clearing the screen, with no process started; with COMSPEC, and for any
// other line, the interpreter runs as before.
#include "host/posix/interpreter_builtins.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace vornak {
namespace {

using test::ScopedEnv;

// Page faults of every child process this one has waited for: any process started and
// waited for adds some.
long child_page_faults() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

TEST(InterpreterBuiltins, WithoutComspecTheTwoExitLinesStartNoProcess) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  const long before = child_page_faults();
  const CommandResult echo_off = run_host_command("echo off");
  const CommandResult cls = run_host_command("cls");
  EXPECT_EQ(child_page_faults(), before) << "no process ran";

  EXPECT_EQ(echo_off.status, CommandResult::Status::Ran);
  EXPECT_EQ(echo_off.output, "");
  EXPECT_FALSE(echo_off.cleared_screen);
  EXPECT_EQ(cls.status, CommandResult::Status::Ran);
  EXPECT_EQ(cls.output, "");
  EXPECT_TRUE(cls.cleared_screen);
}

TEST(InterpreterBuiltins, WithComspecTheInterpreterRunsThemAsBefore) {
  const ScopedEnv comspec("COMSPEC", "/bin/echo");
  const long before = child_page_faults();
  for (const char* line : {"echo off", "cls"}) {
    EXPECT_FALSE(builtin_command_result(line).has_value()) << line;
    const CommandResult result = run_host_command(line);
    EXPECT_EQ(result.output, std::string("/C ") + line + "\n");
    EXPECT_FALSE(result.cleared_screen);
  }
  EXPECT_GT(child_page_faults(), before) << "the interpreter ran";
}

TEST(InterpreterBuiltins, AnEmptyComspecStillNamesTheInterpreter) {
  const ScopedEnv comspec("COMSPEC", "");
  EXPECT_FALSE(builtin_command_result("cls").has_value());
  EXPECT_EQ(run_host_command("cls").status, CommandResult::Status::CannotStart);
}

TEST(InterpreterBuiltins, OnlyAnEntryBeginningExactlyWithComspecNamesOne) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  const ScopedEnv lower_case("comspec", "/bin/false");
  const ScopedEnv longer("COMSPECX", "/bin/false");
  const std::optional<CommandResult> cls = builtin_command_result("cls");
  ASSERT_TRUE(cls.has_value());
  EXPECT_TRUE(cls->cleared_screen);
}

TEST(InterpreterBuiltins, OtherLinesStillGoToTheShell) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  for (const char* line : {"echo on", "echo off ", "CLS", "cls; echo x"}) {
    EXPECT_FALSE(builtin_command_result(line).has_value()) << line;
  }
  EXPECT_EQ(run_host_command("echo hello").output, "hello\n");
}

}  // namespace
}  // namespace vornak
