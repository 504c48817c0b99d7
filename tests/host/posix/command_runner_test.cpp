// Running command lines through the interpreter named by COMSPEC, or /bin/sh without it.
#include "host/posix/command_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

// POSIX leaves it to the program to declare this. One test points it at an array of its own,
// because setenv keeps a single entry per name and could not produce two COMSPEC entries.
extern char** environ;

namespace vornak {
namespace {

using test::ScopedEnv;
using test::TempDir;
using Status = CommandResult::Status;

TEST(CommandRunner, WithoutComspecTheShellRunsTheLineAndOutputIsCapturedInOrder) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  // The middle word goes to standard error; finding it between the other two shows that both
  // streams end up in one output, in the order written.
  const CommandResult result = run_command_line("echo one; echo two >&2; echo three");
  EXPECT_EQ(result.status, Status::Ran);
  EXPECT_EQ(result.output, "one\ntwo\nthree\n");
}

TEST(CommandRunner, ComspecGetsSlashCAndTheLineAsTwoArgumentsUntouched) {
  // echo prints its arguments joined by single blanks, so the output shows the argument list
  // itself. The double blank, the quotes, $HOME and the bar come through as typed, which they
  // would not if a shell had read the line.
  const ScopedEnv comspec("COMSPEC", "/bin/echo");
  const CommandResult result = run_command_line("a  \"b\" $HOME;|x");
  EXPECT_EQ(result.status, Status::Ran);
  EXPECT_EQ(result.output, "/C a  \"b\" $HOME;|x\n");
}

TEST(CommandRunner, ComspecWithoutASlashIsLookedUpAlongPath) {
  const ScopedEnv comspec("COMSPEC", "echo");
  EXPECT_EQ(run_command_line("cls").output, "/C cls\n");
}

TEST(CommandRunner, OnlyTheFirstEntryBeginningExactlyWithComspecCounts) {
  // The near misses come first and name /bin/false, which prints nothing: a match that ignored
  // case or accepted a longer name would pick one of them. The last COMSPEC would win only if
  // later entries replaced earlier ones.
  std::vector<std::string> entries = {"comspec=/bin/false", "COMSPECX=/bin/false",
                                      "COMSPEC=/bin/echo", "COMSPEC=/bin/false",
                                      "PATH=/usr/bin:/bin"};
  // Holds pointers into the strings of entries, so entries must not change while this array is the
  // environment. The null pointer at the end is what marks its length.
  std::vector<char*> env;
  for (auto& e : entries) env.push_back(e.data());
  env.push_back(nullptr);
  char** const saved = environ;
  environ = env.data();
  const CommandInvocation invocation = command_invocation("echo off");
  const CommandResult result = run_command_line("echo off");
  // Put back before the checks, so that only the two calls above see the made-up environment.
  environ = saved;
  EXPECT_EQ(invocation.program, "/bin/echo");
  EXPECT_EQ(invocation.switch_argument, "/C");
  EXPECT_EQ(invocation.line, "echo off");
  EXPECT_EQ(result.output, "/C echo off\n");
}

TEST(CommandRunner, ExitStatusIsIgnoredAndInputIsEmpty) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  // Ran says that the interpreter was started, not that the command succeeded.
  EXPECT_EQ(run_command_line("exit 3").status, Status::Ran);
  const CommandResult cat = run_command_line("cat; echo done");  // would hang on a terminal
  EXPECT_EQ(cat.status, Status::Ran);
  EXPECT_EQ(cat.output, "done\n");
}

TEST(CommandRunner, LargeOutputIsReadWhileTheCommandRunsAndOnlyItsEndIsKept) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  // A million bytes is more than a pipe normally holds, so a runner that waited for the exit
  // before reading would leave both sides waiting for each other.
  const CommandResult result = run_command_line("head -c 1000000 /dev/zero; echo end");
  // The zeros contain no line end, so cutting at one must not throw away nearly everything:
  // between 65,536 and 131,076 bytes have to remain, the last four being "end\n".
  EXPECT_GE(result.output.size(), 64u * 1024);
  EXPECT_LE(result.output.size(), 128u * 1024 + 4);
  EXPECT_TRUE(result.output.ends_with("end\n"));
  // Cut at a line end, so what is kept starts at the beginning of a line.
  const CommandResult lines = run_command_line("seq 1 100000");
  EXPECT_TRUE(lines.output.ends_with("\n100000\n"));
  const std::size_t first_end = lines.output.find('\n');
  const std::string first_line = lines.output.substr(0, first_end);
  // The second line kept, without its line end. In "123\n124\n" first_end is 3 and the next line
  // end is at 7, which gives 7 - 3 - 1 = 3 characters from position 4.
  const std::string after =
      lines.output.substr(first_end + 1, lines.output.find('\n', first_end + 1) - first_end - 1);
  // A cut inside 12345 could leave "345" before "12346", and 346 would not match.
  EXPECT_EQ(std::stoi(after), std::stoi(first_line) + 1) << "a whole line first";
}

TEST(CommandRunner, ACommandIsStoppedWhenAskedTo) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  int asked = 0;
  const CommandResult result =
      run_command_line_while("echo started; sleep 30; echo never", [&] { return ++asked > 3; });
  // A command stopped half way reports the same status as one that ended by itself.
  EXPECT_EQ(result.status, CommandResult::Status::Ran);
  EXPECT_EQ(result.output.find("never"), std::string::npos);
  EXPECT_GT(asked, 3);
}

// This program ignores SIGXFSZ, and a host may block or ignore more; the interpreter starts
// as a fresh program does, in a process group of its own.
TEST(CommandRunner, TheInterpreterLeadsItsOwnGroupWithNoSignalBlockedOrIgnored) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  sigset_t blocked, saved_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  // A blocked signal and an ignored one both pass through fork and exec, so the shell would
  // inherit these three settings unless the runner undid them.
  pthread_sigmask(SIG_BLOCK, &blocked, &saved_mask);
  const auto saved_pipe = signal(SIGPIPE, SIG_IGN);
  const auto saved_xfsz = signal(SIGXFSZ, SIG_IGN);
  // Read by the shell itself: while it starts a child it blocks every signal for a moment.
  const CommandResult result = run_command_line(
      "read -r stat < /proc/$$/stat; set -- $stat; echo $1 $5; while read -r name value; do "
      "case $name in SigBlk:|SigIgn:) echo $name $value;; esac; done < /proc/$$/status");
  // Restored before the first fatal check, so a failure cannot carry these settings into the tests
  // that follow.
  signal(SIGXFSZ, saved_xfsz);
  signal(SIGPIPE, saved_pipe);
  pthread_sigmask(SIG_SETMASK, &saved_mask, nullptr);

  ASSERT_EQ(result.status, Status::Ran);
  std::istringstream out(result.output);
  std::string pid, group, label;
  // Starting values that fail the checks below: if the output is too short, the stream fails and
  // leaves them as they are.
  unsigned long long blocked_bits = 1, ignored_bits = ~0ull;
  // Fields 1 and 5 of the stat line are the process id and its group; the two masks follow in
  // hexadecimal, SigBlk before SigIgn.
  out >> pid >> group >> label >> std::hex >> blocked_bits >> label >> ignored_bits;
  EXPECT_EQ(group, pid) << result.output;
  EXPECT_EQ(blocked_bits, 0u) << result.output;
  // Signal n is bit n - 1 of the mask: SIGPIPE, 13 on Linux, is bit 12.
  EXPECT_EQ(ignored_bits & (1ull << (SIGPIPE - 1)), 0u) << result.output;
  EXPECT_EQ(ignored_bits & (1ull << (SIGXFSZ - 1)), 0u) << result.output;
}

// Stopping only the interpreter would leave its sleep behind; stopping nothing would keep
// this test waiting for the sleep, past its time limit.
TEST(CommandRunner, StoppingACommandStopsWhatItStartedToo) {
  const ScopedEnv no_comspec("COMSPEC", nullptr);
  const TempDir dir;
  const auto pid_file = dir / "pid";
  // The redirection creates the file before echo fills it, so the stop waits for content and not
  // for the file to exist.
  const CommandResult result =
      run_command_line_while("sleep 600 & echo $! > '" + pid_file.string() + "'; wait",
                             [&] { return !test::read_file(pid_file).empty(); });
  EXPECT_EQ(result.status, Status::Ran);
  const std::string started = test::read_file(pid_file);
  ASSERT_FALSE(started.empty());
  // Gone, or a zombie waiting for whoever took it on to reap it.
  const auto stat_path = "/proc/" + std::to_string(std::stoi(started)) + "/stat";
  bool gone = false;
  // At most 100 rounds of 20 ms, about two seconds, for the kill to take effect.
  for (int i = 0; i < 100 && !gone; ++i) {
    std::ifstream stat(stat_path);
    std::string pid_field, name, state;
    gone = !(stat >> pid_field >> name >> state) || state == "Z";
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(gone) << "the command's sleep is still running";
}

TEST(CommandRunner, AnInterpreterThatCannotBeExecutedCannotStart) {
  const TempDir dir;
  const auto plain = dir.write_file("plain.txt", "not a program\n");
  // The file exists and gets its execute permission, yet exec fails because the program named
  // after #! does not exist.
  const auto script = dir.write_file("script", "#!/nonexistent/interpreter\n");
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
    // Falling back to /bin/sh would show here as Ran, since the shell knows echo.
    EXPECT_EQ(run_command_line("echo off").status, Status::CannotStart);
  }
}

}  // namespace
}  // namespace vornak
