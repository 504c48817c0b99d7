#include "host/posix/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

bool is_executable_file(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A name without a slash is looked up along PATH, as a shell would; a path is used as is.
std::string resolve_program(const std::string& program) {
  if (program.empty() || program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const auto colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    std::string candidate = dir.empty() ? std::string(".") : std::string(dir);
    candidate += '/';
    candidate += program;
    if (is_executable_file(candidate)) return candidate;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return program;  // execve will report it missing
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

// Only async-signal-safe calls from here to execve: the parent may run other threads.
[[noreturn]] void exec_child(const char* program, char* const argv[], int stdin_fd, int output_fd,
                             int status_fd) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
  setpgid(0, 0);  // its own process group, so that it can be stopped with all it started
  if (dup2(stdin_fd, STDIN_FILENO) < 0 || dup2(output_fd, STDOUT_FILENO) < 0 ||
      dup2(output_fd, STDERR_FILENO) < 0) {
    const int error = errno;
    [[maybe_unused]] auto ignored = write(status_fd, &error, sizeof error);
    _exit(127);
  }
  execve(program, argv, environ);
  const int error = errno;
  [[maybe_unused]] auto ignored = write(status_fd, &error, sizeof error);
  _exit(127);
}

// How often a running command looks whether the user wants to leave.
constexpr int kLookUpMs = 50;
// The most output kept: far more than a screen shows, little enough never to run short.
constexpr std::size_t kOutputKept = 64 * 1024;

// The end of a command's output. What scrolled away long ago is dropped, from a line end
// on, so the rest starts at the beginning of a line as it did.
class OutputTail {
 public:
  void append(std::string_view text) {
    kept_.append(text);
    if (kept_.size() > 2 * kOutputKept) {
      kept_.erase(0, kept_.size() - kOutputKept);
      cut_ = true;
    }
  }
  std::string take() {
    if (cut_) {
      const std::size_t line_end = kept_.find('\n');
      if (line_end != std::string::npos && line_end + 1 < kept_.size()) {
        kept_.erase(0, line_end + 1);
      }
    }
    return std::move(kept_);
  }

 private:
  std::string kept_;
  bool cut_ = false;
};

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
  const std::string program = resolve_program(invocation.program);
  std::vector<char*> argv = {invocation.program.data(), invocation.switch_argument.data(),
                             invocation.line.data(), nullptr};

  Fd null_input(open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (null_input.get() < 0) return failed(errno);
  Fd output_read, output_write, status_read, status_write;
  if (!make_pipe(output_read, output_write)) return failed(errno);
  // Closed by a successful exec; otherwise the child writes its errno into it.
  if (!make_pipe(status_read, status_write)) return failed(errno);

  const pid_t child = fork();
  if (child < 0) return failed(errno);
  if (child == 0) {
    exec_child(program.c_str(), argv.data(), null_input.get(), output_write.get(),
               status_write.get());
  }
  setpgid(child, child);  // as the child does, whichever runs first
  output_write.reset();
  status_write.reset();
  null_input.reset();

  int exec_error = 0;
  ssize_t got;
  do {
    got = read(status_read.get(), &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  const bool started = got == 0;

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
  if (!started) return failed(got == sizeof exec_error ? exec_error : ECHILD);
  result.output = tail.take();
  return result;
}

}  // namespace vornak
