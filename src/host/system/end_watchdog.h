// SIGINT and SIGTERM ask the program to end as closing its window does. Should the orderly
// end not be over a second after the first of them (a library call that never returns), the
// program ends there and then with the status it would have ended with.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace vornak {

class EndWatchdog {
 public:
  static constexpr std::chrono::milliseconds kGrace{1000};

  // Catches SIGINT and SIGTERM from now on.
  EndWatchdog();
  // The orderly end is over: the signals have their default meaning again.
  ~EndWatchdog();
  EndWatchdog(const EndWatchdog&) = delete;
  EndWatchdog& operator=(const EndWatchdog&) = delete;

  // What the first signal does, on the watchdog's own thread (so it must be thread-safe);
  // empty: nothing beyond the countdown.
  void on_signal(std::function<void()> ask_to_end);
  // Starts the countdown as a signal does, without asking for anything.
  void start_countdown();
  // The status to end with at the end of the countdown; 0 until told otherwise.
  void set_status(int status) { status_.store(status); }

 private:
  void watch();

  std::atomic<int> status_{0};
  int read_fd_ = -1;
  int write_fd_ = -1;
  std::mutex mutex_;
  std::function<void()> ask_to_end_;
  std::thread thread_;  // (POSIX)
};

}  // namespace vornak
