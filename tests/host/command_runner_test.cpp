// Running command lines through the interpreter named by COMSPEC, or /bin/sh without it.
#include "host/posix/command_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

// POSIX leaves it to the program to declare this variable. One test below points it at an array of
// its own, because setenv cannot make the duplicate COMSPEC entries that test needs.
extern char** environ;

namespace vornak {
namespace {

using test::ScopedEnv;
using test::TempDir;
using Status = CommandResult::Status;

// The middle line goes to standard error, yet it is expected between the other two, so both
// streams must be captured together in the order they were written.
TEST(CommandRunner, WithoutComspecTheShellRunsTheLineAndOutputIsCapturedInOrder) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  const CommandResult result = run_command_line("echo one; echo two >&2; echo three");
  EXPECT_EQ(result.status, Status::Ran);
  EXPECT_EQ(result.output, "one\ntwo\nthree\n");
}

// The echo program prints its arguments with one space between them, so its output shows what it
// was given. The two spaces after the a would shrink to one if the line were split into words, and
// the quotes, $HOME and the semicolon would change if a shell read it first.
TEST(CommandRunner, ComspecGetsSlashCAndTheLineAsTwoArgumentsUntouched) {
  const ScopedEnv comspec("COMSPEC", "/bin/echo");
  const CommandResult result = run_command_line("a  \"b\" $HOME;|x");
  EXPECT_EQ(result.status, Status::Ran);
  EXPECT_EQ(result.output, "/C a  \"b\" $HOME;|x\n");
}

TEST(CommandRunner, ComspecWithoutASlashIsLookedUpAlongPath) {
  const ScopedEnv comspec("COMSPEC", "echo");
  EXPECT_EQ(run_command_line("cls").output, "/C cls\n");
}

// The lower case name, the longer name and the second COMSPEC all lead to /bin/false, which prints
// nothing, so a wrong choice shows as missing output.
TEST(CommandRunner, OnlyTheFirstEntryBeginningExactlyWithComspecCounts) {
  std::vector<std::string> entries = {"comspec=/bin/false", "COMSPECX=/bin/false",
                                      "COMSPEC=/bin/echo", "COMSPEC=/bin/false",
                                      "PATH=/usr/bin:/bin"};
  std::vector<char*> env;
  // These pointers lead into the strings of entries, so that vector must stay alive and unchanged
  // while environ points here.
  for (auto& e : entries) env.push_back(e.data());
  env.push_back(nullptr);
  char** const saved = environ;
  // The array must end in a null pointer before it takes the place of the real environment. Both
  // calls are made before the old pointer is put back, and the checks wait until after, so that a
  // failing check is reported under the real environment.
  environ = env.data();
  const CommandInvocation invocation = command_invocation("echo off");
  const CommandResult result = run_command_line("echo off");
  environ = saved;
  EXPECT_EQ(invocation.program, "/bin/echo");
  EXPECT_EQ(invocation.switch_argument, "/C");
  EXPECT_EQ(invocation.line, "echo off");
  EXPECT_EQ(result.output, "/C echo off\n");
}

TEST(CommandRunner, ExitStatusIsIgnoredAndInputIsEmpty) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  // A failing command still counts as Ran; the status tells only whether the interpreter could be
  // started.
  EXPECT_EQ(run_command_line("exit 3").status, Status::Ran);
  const CommandResult cat = run_command_line("cat; echo done");  // would hang on a terminal
  EXPECT_EQ(cat.status, Status::Ran);
  EXPECT_EQ(cat.output, "done\n");
}

TEST(CommandRunner, LargeOutputIsReadWhileTheCommandRunsAndOnlyItsEndIsKept) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  // A million bytes are more than a pipe holds by default, so a runner that waited for the exit
  // before reading would wait forever. The only line end comes at the very end, so cutting at a
  // line end must not throw away nearly everything.
  const CommandResult result = run_command_line("head -c 1000000 /dev/zero; echo end");
  EXPECT_GE(result.output.size(), 64u * 1024);
  EXPECT_LE(result.output.size(), 128u * 1024 + 4);
  EXPECT_TRUE(result.output.ends_with("end\n"));
  // Cut at a line end, so what is kept starts at the beginning of a line.
  const CommandResult lines = run_command_line("seq 1 100000");
  EXPECT_TRUE(lines.output.ends_with("\n100000\n"));
  const std::size_t first_end = lines.output.find('\n');
  const std::string first_line = lines.output.substr(0, first_end);
  // The whole output is 588,895 bytes, so its beginning is lost. Had the cut fallen inside 95000
  // and left 000, the next number, 95001, would not be one more than the first.
  const std::string after =
      lines.output.substr(first_end + 1, lines.output.find('\n', first_end + 1) - first_end - 1);
  EXPECT_EQ(std::stoi(after), std::stoi(first_line) + 1) << "a whole line first";
}

TEST(CommandRunner, ACommandIsStoppedWhenAskedTo) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  int asked = 0;
  // The callback says no three times and yes on the fourth call. It has to be asked while the
  // command is silent in its sleep, and a command stopped this way still counts as Ran.
  const CommandResult result =
      run_command_line_while("echo started; sleep 30; echo never", [&] { return ++asked > 3; });
  EXPECT_EQ(result.status, CommandResult::Status::Ran);
  EXPECT_EQ(result.output.find("never"), std::string::npos);
  EXPECT_GT(asked, 3);
}

TEST(CommandRunner, AnInterpreterThatCannotBeExecutedCannotStart) {
  const TempDir dir;
  const auto plain = dir.write_file("plain.txt", "not a program\n");
  const auto script = dir.write_file("script", "#!/nonexistent/interpreter\n");
  // With the execute permission set, the script can fail only because the interpreter named in its
  // first line does not exist.
  chmod(script.c_str(), 0755);
  const std::vector<std::string> interpreters = {"/nonexistent/COMMAND.COM",
                                                 "\\COMMAND.COM",
                                                 "no-such-command-anywhere",
                                                 dir.path().string(),
                                                 plain.string(),
                                                 script.string(),
                                                 ""};
  for (const auto& interpreter : interpreters) {
    SCOPED_TRACE(interpreter);
    const ScopedEnv comspec("COMSPEC", interpreter.c_str());
    EXPECT_EQ(run_command_line("echo off").status, Status::CannotStart);
  }
}

}  // namespace
}  // namespace vornak
