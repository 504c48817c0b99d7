#include "host/posix/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "host/system/output_tail.h"

extern char** environ;

namespace vornak {
namespace {

constexpr std::string_view kComspecPrefix = "COMSPEC=";

CommandResult failed(int error) {
  CommandResult result;
  result.status = (error == ENOMEM || error == EAGAIN) ? CommandResult::Status::NoMemory
                                                       : CommandResult::Status::CannotStart;
  return result;
}

// Closes a descriptor once, when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int* out() { return &fd_; }

 private:
  int fd_ = -1;
};

bool make_pipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  *read_end.out() = fds[0];
  *write_end.out() = fds[1];
  return true;
}

// How the interpreter starts: stdin from /dev/null, stdout and stderr both into the one
// pipe, in a process group of its own (so that it can be stopped with all it started), no
// signal blocked, and SIGPIPE and SIGXFSZ as a fresh program has them (this program
// ignores SIGXFSZ).
class SpawnSetup {
 public:
  explicit SpawnSetup(int output_fd) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    error_ = posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (error_ == 0) error_ = posix_spawn_file_actions_adddup2(&actions_, output_fd, STDOUT_FILENO);
    if (error_ == 0) error_ = posix_spawn_file_actions_adddup2(&actions_, output_fd, STDERR_FILENO);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    if (error_ == 0) error_ = posix_spawnattr_setpgroup(&attributes_, 0);
    if (error_ == 0) error_ = posix_spawnattr_setsigmask(&attributes_, &none);
    if (error_ == 0) error_ = posix_spawnattr_setsigdefault(&attributes_, &defaults);
    if (error_ == 0) {
      error_ = posix_spawnattr_setflags(
          &attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }

  // Starts `argv` (its first element looked up along PATH when it has no slash); 0 or the
  // error that kept it from running, the program's own exec error included.
  int spawn(pid_t& child, char* const argv[]) const {
    if (error_ != 0) return error_;
    return posix_spawnp(&child, argv[0], &actions_, &attributes_, argv, environ);
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
  int error_ = 0;
};

// How often a running command looks whether the user wants to leave.
constexpr int kLookUpMs = 50;

// Asks the interpreter and everything it started to end, then makes sure they do.
void stop_group(pid_t child) {
  kill(-child, SIGTERM);
  for (int i = 0; i < 20 && waitpid(child, nullptr, WNOHANG) == 0; ++i) poll(nullptr, 0, kLookUpMs);
  kill(-child, SIGKILL);  // whatever it started that is still there
}

}  // namespace

CommandInvocation command_invocation(std::string_view line) {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    if (text.starts_with(kComspecPrefix)) {
      return {std::string(text.substr(kComspecPrefix.size())), "/C", std::string(line)};
    }
  }
  return {"/bin/sh", "-c", std::string(line)};
}

CommandResult run_command_line(std::string_view line) {
  return run_command_line_while(line, {});
}

CommandResult run_command_line_while(std::string_view line,
                                     const std::function<bool()>& should_stop) {
  CommandInvocation invocation = command_invocation(line);
  std::vector<char*> argv = {invocation.program.data(), invocation.switch_argument.data(),
                             invocation.line.data(), nullptr};

  Fd output_read, output_write;
  if (!make_pipe(output_read, output_write)) return failed(errno);
  pid_t child = 0;
  if (const int error = SpawnSetup(output_write.get()).spawn(child, argv.data()); error != 0) {
    return failed(error);
  }
  output_write.reset();

  CommandResult result;
  OutputTail tail;
  bool stopped = false;
  char buffer[16384];
  // Read until the output ends, looking up now and then in case the user wants to leave.
  for (bool open = true; open;) {
    if (should_stop && should_stop()) {
      stop_group(child);
      stopped = true;
      break;
    }
    pollfd ready{output_read.get(), POLLIN, 0};
    const int polled = poll(&ready, 1, kLookUpMs);
    if (polled < 0 && errno != EINTR) break;
    if (polled <= 0) continue;
    const ssize_t n = read(output_read.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      open = false;
    else
      tail.append(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  int status = 0;
  // The output has ended; the interpreter is normally exiting right now. Look again soon,
  // then less and less often.
  for (int pause_ms = 1;; pause_ms = std::min(2 * pause_ms, kLookUpMs)) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) break;
    if (done == 0) {
      if (should_stop && !stopped && should_stop()) {
        stop_group(child);
        stopped = true;
      }
      poll(nullptr, 0, pause_ms);
    }
  }
  result.output = tail.take();
  return result;
}

}  // namespace vornak
