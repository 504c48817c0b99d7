// The signals' watchdog in a child process of its own: a signal asks for the end, and a
// program whose orderly end then blocks still ends a second later with its status.
#include "host/system/end_watchdog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/child_process.h"

namespace vornak {
namespace {

using Clock = std::chrono::steady_clock;
using test::in_child;

constexpr int kEndedInOrder = 42;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(EndWatchdog, ASignalAsksForTheEndAndABlockedEndIsCutAfterASecond) {
  struct Case {
    const char* what;
    int signal;
    int status;  // told to the watchdog
  };
  const Case cases[] = {{"SIGTERM", SIGTERM, 0}, {"SIGINT", SIGINT, 0}, {"status 1", SIGTERM, 1}};
  for (const Case& c : cases) {
    const auto start = Clock::now();
    const test::ChildOutcome outcome = in_child([&c] {
      EndWatchdog watchdog;
      watchdog.set_status(c.status);
      std::atomic<bool> asked{false};
      watchdog.on_signal([&asked] { asked.store(true); });
      raise(c.signal);
      while (!asked.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      pause();  // an orderly end that never comes back; a later signal changes nothing
      return kEndedInOrder;
    });
    const double took = seconds_since(start);
    EXPECT_EQ(outcome.signal, 0) << c.what;
    EXPECT_EQ(outcome.exit_code, c.status) << c.what;
    EXPECT_GE(took, 0.9) << c.what;
    EXPECT_LT(took, 5.0) << c.what;
  }
}

TEST(EndWatchdog, AnOrderlyEndWithinTheSecondKeepsItsOwnStatus) {
  const test::ChildOutcome outcome = in_child([] {
    {
      EndWatchdog watchdog;
      raise(SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The watchdog is gone: nothing cuts the program short any more.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return kEndedInOrder;
  });
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.exit_code, kEndedInOrder);
}

TEST(EndWatchdog, WithoutASignalNothingHappens) {
  const test::ChildOutcome outcome = in_child([] {
    EndWatchdog watchdog;
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    return kEndedInOrder;
  });
  EXPECT_EQ(outcome.exit_code, kEndedInOrder);
}

}  // namespace
}  // namespace vornak
