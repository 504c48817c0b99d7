// Long runs on virtual time: ten thousand questions to the ball and ten thousand visits of
// the responses menu. The memory the program holds stays where it was after the first
// thousand, its peak resident set too, and every round takes the same virtual time.
//
// VORNAK_SOAK_ROUNDS sets the number of rounds (default 10,000; at least 2,000).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/common/key_script.h"
#include "host/sim/sim_host.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"
#include "support/child_process.h"
#include "support/process_usage.h"
#include "support/sim_run.h"

namespace vornak {
namespace {

constexpr int kWarmUpRounds = 1'000;

int soak_rounds() {
  const char* text = std::getenv("VORNAK_SOAK_ROUNDS");
  const int rounds = text != nullptr ? std::atoi(text) : 10'000;
  return std::max(rounds, 2 * kWarmUpRounds);
}

struct Sample {
  Cycles at = 0;
  std::size_t heap = 0;
};

struct SoakRun {
  int status = -1;
  std::size_t script_lines_left = 0;
  std::vector<Sample> samples;  // one per wait at the prompt watched
};

// Runs the whole program on `script`, sampling the virtual time and the heap in use at
// each wait for the prompt `watched`. The host keeps no shot and no log, which alone would
// grow by a screenful a prompt and hide what the program itself holds.
SoakRun soak(const std::string& script, std::string_view watched, std::size_t expected) {
  SoakRun run;
  run.samples.reserve(expected + 16);  // so that the record itself does not grow the heap
  SimHostOptions options = test::at_noon();
  options.keep_shots = false;
  options.keep_logs = false;
  SimHost host(parse_key_script(script), std::move(options));
  host.set_input_wait_observer([&](const InputWait& wait, const Frame&) {
    if (wait.kind == InputWait::Kind::Prompt && wait.prompt == watched) {
      run.samples.push_back({host.now(), test::heap_in_use()});
    }
  });
  run.status = run_program(host, TitleScreen);
  run.script_lines_left = host.script_lines_left();
  return run;
}

// The peak resident set of a child that runs `script` to its end, in KB.
long peak_rss_kb(const std::string& script) {
  const test::ChildOutcome outcome = test::in_child([&] { return soak(script, "", 0).status; });
  EXPECT_EQ(outcome.exit_code, 0);
  return outcome.peak_rss_kb;
}

std::string repeated(std::string_view lines, int times) {
  std::string all;
  all.reserve(lines.size() * static_cast<std::size_t>(times));
  for (int n = 0; n < times; ++n) all += lines;
  return all;
}

// The virtual time between samples `period` apart is the same all along.
void expect_steady_time(const std::vector<Sample>& samples, std::size_t period) {
  ASSERT_GT(samples.size(), 2 * period);
  const Cycles first = samples[period].at - samples[0].at;
  EXPECT_GT(first, 0);
  std::size_t differing = 0;
  for (std::size_t i = period; i < samples.size(); ++i) {
    if (samples[i].at - samples[i - period].at != first) ++differing;
  }
  EXPECT_EQ(differing, 0u) << "rounds that took other than " << first / kSoundTickCycles
                           << " ticks";
  const Cycles total = samples.back().at - samples[(samples.size() - 1) % period].at;
  EXPECT_EQ(total, first * static_cast<Cycles>((samples.size() - 1) / period));
  std::printf("  %zu cycles of %lld ticks each\n", (samples.size() - 1) / period,
              static_cast<long long>(first / kSoundTickCycles));
}

// The heap after the warm-up and at the end: the same, give or take a byte a round.
void expect_flat_heap(const std::vector<Sample>& samples, std::size_t warm_up) {
  ASSERT_GT(samples.size(), warm_up);
  // AddressSanitizer keeps its own heap and holds freed memory back: nothing to read here.
  if (test::kAddressSanitizer) return;
  const std::size_t after_warm_up = samples[warm_up].heap;
  const std::size_t at_end = samples.back().heap;
  const std::size_t rounds = samples.size() - 1 - warm_up;
  EXPECT_LE(at_end, after_warm_up + rounds) << "bytes in use grew from " << after_warm_up;
  std::printf("  heap in use: %zu bytes at sample %zu, %zu at sample %zu\n", after_warm_up, warm_up,
              at_end, samples.size() - 1);
}

// A road through the program: `start`, `cycle` a number of times, then `end`, which ends
// the program. Lines after the end are never typed; they make a short run's script as long
// as a long run's, so the two hold the same script in memory.
struct Road {
  std::string_view start, cycle, end;
  std::string script(int cycles, int padded_to = 0) const {
    std::string all(start);
    all += repeated(cycle, cycles);
    all += end;
    return all + repeated(cycle, std::max(padded_to - cycles, 0));
  }
};

// The peak resident set after a short run and after a long one: the same, give or take a
// megabyte.
void expect_flat_peak(const Road& road, int short_cycles, int long_cycles) {
  if (test::kAddressSanitizer) return;  // its quarantine grows the resident set
  const long short_peak = peak_rss_kb(road.script(short_cycles, long_cycles));
  const long long_peak = peak_rss_kb(road.script(long_cycles));
  EXPECT_LE(long_peak, short_peak + 1024) << "KB at the peak, against " << short_peak;
  std::printf("  peak resident set: %ld KB after %d cycles, %ld KB after %d\n", short_peak,
              short_cycles, long_peak, long_cycles);
}

// "Y" at the ball again and again.
constexpr Road kBall{"B\n", "question\nY\n", "question\nN\n"};

TEST(Soak, AskingTheBallAgainAndAgainHoldsNoMoreMemoryAndLosesNoTime) {
  const int rounds = soak_rounds();
  const SoakRun run = soak(kBall.script(rounds), "do you want to ask again (Y or N)",
                           static_cast<std::size_t>(rounds) + 1);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.script_lines_left, 0u);
  ASSERT_EQ(run.samples.size(), static_cast<std::size_t>(rounds) + 1);
  expect_steady_time(run.samples, 1);
  expect_flat_heap(run.samples, kWarmUpRounds);
  expect_flat_peak(kBall, kWarmUpRounds, rounds);
}

// Each cycle visits the responses menu twice: once from the main menu, once going back to
// it from a changed answer.
constexpr Road kResponsesMenu{"A\n", "C\n3\nSoak\nY\nD\nA\n", "D\n\n"};

TEST(Soak, VisitingTheResponsesMenuAgainAndAgainHoldsNoMoreMemoryAndLosesNoTime) {
  const int cycles = soak_rounds() / 2;
  const SoakRun run = soak(kResponsesMenu.script(cycles), "Enter a letter",
                           2 * static_cast<std::size_t>(cycles) + 1);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.script_lines_left, 0u);
  ASSERT_EQ(run.samples.size(), 2 * static_cast<std::size_t>(cycles) + 1);
  expect_steady_time(run.samples, 2);
  expect_flat_heap(run.samples, kWarmUpRounds);
  expect_flat_peak(kResponsesMenu, kWarmUpRounds / 2, cycles);
}

}  // namespace
}  // namespace vornak
