#include "host/system/end_watchdog.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace vornak {

namespace {

// A signal handler has no context of its own: the pipe it writes to is kept here, set while
// a watchdog is there.
std::atomic<int>& signal_pipe() {
  static std::atomic<int> fd{-1};
  return fd;
}

constexpr char kSignalled = 's';
constexpr char kOver = 'o';

void on_signal_caught(int) {
  const int saved = errno;
  const int fd = signal_pipe().load();
  if (fd >= 0) (void)!write(fd, &kSignalled, 1);
  errno = saved;
}

void catch_signals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// The next byte of the pipe, or 0 when none came within `timeout_ms` (-1: no limit).
char next_byte(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  const int ready = poll(&p, 1, timeout_ms);
  if (ready <= 0) return ready < 0 && errno == EINTR ? kSignalled : 0;
  char byte = 0;
  return read(fd, &byte, 1) == 1 ? byte : 0;
}

}  // namespace

EndWatchdog::EndWatchdog() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // no watchdog, SDL's own handling
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  signal_pipe().store(write_fd_);
  catch_signals(on_signal_caught);
  thread_ = std::thread([this] { watch(); });
}

EndWatchdog::~EndWatchdog() {
  if (!thread_.joinable()) return;
  catch_signals(SIG_DFL);
  signal_pipe().store(-1);
  (void)!write(write_fd_, &kOver, 1);
  thread_.join();
  close(read_fd_);
  close(write_fd_);
}

void EndWatchdog::on_signal(std::function<void()> ask_to_end) {
  const std::lock_guard lock(mutex_);
  ask_to_end_ = std::move(ask_to_end);
}

void EndWatchdog::start_countdown() {
  if (write_fd_ >= 0) (void)!write(write_fd_, &kSignalled, 1);
}

void EndWatchdog::watch() {
  char byte = 0;
  while ((byte = next_byte(read_fd_, -1)) != kSignalled) {
    if (byte == kOver) return;
  }
  {
    const std::lock_guard lock(mutex_);
    if (ask_to_end_) ask_to_end_();
  }
  // Later signals change nothing: the second counts from the first.
  const auto deadline = std::chrono::steady_clock::now() + kGrace;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (next_byte(read_fd_, static_cast<int>(left.count()) + 1) == kOver) return;
  }
  _exit(status_.load());
}

}  // namespace vornak
