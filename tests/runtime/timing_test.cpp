// Pauses, the random generator and the two rounding rules.
#include "runtime/timing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "host/common/key_script.h"
#include "host/sim/sim_host.h"
#include "runtime/console.h"
#include "runtime/numbers/random.h"
#include "runtime/numbers/rounding.h"
#include "runtime/run_failure.h"

namespace vornak {
namespace {

// A tie goes to the even neighbour on both sides of zero, so 0.5 gives 0 while 1.5 and 2.5 both
// give 2. The last case, -32768.5, is also a tie: its even neighbour is -32768, the lowest 16-bit
// value, so it rounds back into range instead of overflowing.
TEST(RoundInteger, HalvesGoToTheEvenNeighbour) {
  const struct {
    float in;
    int out;
  } cases[] = {{0.5f, 0},   {1.5f, 2},           {2.5f, 2},         {3.5f, 4},
               {-1.5f, -2}, {-0.5f, 0},          {2.4f, 2},         {2.6f, 3},
               {12.4f, 12}, {-32768.4f, -32768}, {32767.0f, 32767}, {-32768.5f, -32768}};
  for (const auto& c : cases) EXPECT_EQ(round_integer(c.in), c.out) << c.in;
}

// The range applies to the rounded result, not to the input: 32767.5 is a tie whose even neighbour
// is 32768, one past the largest value, so it fails although 32767.0 passes.
TEST(RoundInteger, OutsideSixteenBitsOverflows) {
  for (float x : {32767.5f, 32768.0f, -32769.0f, 1e30f, -1e30f}) {
    try {
      round_integer(x);
      // ADD_FAILURE records the miss and lets the loop go on, so one accepted value does not hide
      // the others.
      ADD_FAILURE() << x << " did not fail";
    } catch (const RunFailure& f) {
      EXPECT_EQ(f.code, ErrorCode::Overflow) << x;
      EXPECT_EQ(f.message(), "Overflow");
    }
  }
}

// Negative values tell a floor from a cut towards zero: -0.5 must give -1, where cutting off the
// fraction would give 0.
TEST(FloorReal, TakesTheLargestWholeNumberNotAbove) {
  EXPECT_EQ(floor_real(3.99f), 3.0f);
  EXPECT_EQ(floor_real(-0.5f), -1.0f);
  EXPECT_EQ(floor_real(7.0f), 7.0f);
}

// The generator's state is a whole number below 2^24 and the returned value is that state divided
// by 2^24: 11'837'123 / 16'777'216 is about 0.7055475.
TEST(RandomUnit, FirstValuesWithoutSeed) {
  RandomState r;
  const struct {
    std::uint32_t state;
    float value;
  } expected[] = {{11'837'123, 0.7055475f}, {8'949'370, 0.5334240f}, {9'722'709, 0.5795186f}};
  for (const auto& e : expected) {
    const float v = random_unit(r);
    EXPECT_EQ(r.state, e.state);
    EXPECT_NEAR(v, e.value, 5e-8);
    // Exact equality is fair here: a float holds a whole number below 2^24 without loss, and
    // dividing by a power of two adds no rounding.
    EXPECT_EQ(v, static_cast<float>(e.state) / 16777216.0f);
  }
}

// The value stays below 1, so times 14 its floor is 0 to 13, and adding 1 gives 1 to 14. A value
// of exactly 1 would give 15, outside the colours and slots picked this way.
TEST(RandomUnit, PicksStayInRange) {
  RandomState r;
  for (int i = 0; i < 100000; ++i) {
    const float c = floor_real(random_unit(r) * 14) + 1;
    const float k = floor_real(random_unit(r) * 12) + 1;
    ASSERT_GE(c, 1);
    ASSERT_LE(c, 14);
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 12);
  }
}

// These states are multiples of 256 (5'825'792 is 22'757 * 256): the time sets the upper 16 bits,
// and the low byte of a fresh state is zero.
TEST(SeedRandom, FromTheTimeOfDay) {
  const struct {
    TimeOfDay time;
    std::uint32_t state;
  } cases[] = {{{12, 0, 0, 0}, 5'825'792}, {{0, 0, 1, 0}, 4'190'208}, {{0, 0, 0, 0}, 0}};
  for (const auto& c : cases) {
    RandomState r;
    seed_random(r, c.time);
    EXPECT_EQ(r.state, c.state) << c.time.hours << ":" << c.time.seconds;
  }
}

// Seeding is no full reset. At midnight the time contributes zero, so what remains of 0x1234AB is
// its low byte, and the same time can start different sequences.
TEST(SeedRandom, KeepsTheLowByte) {
  RandomState r{0x1234AB};
  seed_random(r, {0, 0, 0, 0});
  EXPECT_EQ(r.state, 0xABu);
}

// The count is rounded to the nearest tick, not cut off: 3 seconds are 54.6 ticks and give 55,
// while 2 seconds are 36.4 and give 36.
TEST(PauseTicks, EighteenPerSecondAndAFifth) {
  EXPECT_EQ(pause_ticks(1), 18);
  EXPECT_EQ(pause_ticks(2), 36);
  EXPECT_EQ(pause_ticks(3), 55);
  EXPECT_EQ(pause_ticks(4), 73);
  EXPECT_EQ(pause_ticks(5), 91);
  EXPECT_EQ(pause_ticks(10), 182);
}

struct TimedKey {
  Cycles at;
  KeyEvent key;
};

// The simulated host with keys that go down at the given times, whatever the program is
// doing; a wait without deadline past the last of them ends the program.
SimHost host_with(std::initializer_list<TimedKey> keys = {}) {
  KeyScript script;
  for (const TimedKey& k : keys) script.push_back({ScriptLine::Timing::At, k.at, {k.key}});
  return SimHost(std::move(script));
}

// Counts the waits that the host logged as ending in " KEY", which lets a test tell one long wait
// from several short ones.
int any_key_waits(const SimHost& host) {
  return static_cast<int>(
      std::count_if(host.transcript().begin(), host.transcript().end(),
                    [](const std::string& line) { return line.ends_with(" KEY"); }));
}

// The end is the number of whole ticks passed at the start plus pause_ticks. In the last case 5
// ticks have passed and 4 seconds are 73 ticks, so it ends on tick 78 however little of the sixth
// is left.
TEST(SleepSeconds, EndsOnTheClockTickCount) {
  const struct {
    int seconds;
    Cycles start;
    Cycles end;
  } cases[] = {
      {1, 0, 18 * kClockTickCycles},
      {3, 0, 55 * kClockTickCycles},
      {4, 0, 73 * kClockTickCycles},
      // Mid-tick, the count starts at the next tick: one tick shorter at most.
      {1, 1000, 18 * kClockTickCycles},
      {4, 5 * kClockTickCycles + 65535, 78 * kClockTickCycles},
  };
  for (const auto& c : cases) {
    SimHost host = host_with();
    host.advance_to(c.start);
    Console console(host);
    sleep_seconds(console, c.seconds);
    EXPECT_EQ(host.now(), c.end) << c.seconds << "s from " << c.start;
  }
}

// Without the key this pause would last 73 ticks. The key cuts it at tick 10 but is not consumed,
// so the next read still finds it.
TEST(SleepSeconds, AKeyEndsThePauseAndStaysTyped) {
  SimHost host = host_with({{kClockTickCycles * 10, KeyEvent{Key::Character, 'B'}}});
  Console console(host);
  sleep_seconds(console, 4);
  EXPECT_EQ(host.now(), kClockTickCycles * 10);
  auto typed = console.keys.pop();
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->character, 'B');
}

TEST(SleepSeconds, ShiftAloneEndsThePauseAndTypesNothing) {
  SimHost host = host_with({{kClockTickCycles * 3, KeyEvent{Key::Modifier, 0}}});
  Console console(host);
  sleep_seconds(console, 1);
  EXPECT_EQ(host.now(), kClockTickCycles * 3);
  EXPECT_TRUE(console.keys.empty());
}

// A key pressed before the pause is no reason to end it: all 18 ticks pass, and the key is still
// queued afterwards.
TEST(SleepSeconds, KeysTypedBeforeDoNotShortenIt) {
  SimHost host = host_with();
  host.press({KeyEvent{Key::Character, 'x'}});
  Console console(host);
  sleep_seconds(console, 1);
  EXPECT_EQ(host.now(), 18 * kClockTickCycles);
  EXPECT_EQ(console.keys.size(), 1u);
}

// Values outside 1 to 131071 have no deadline and end on a key press. The scripted key comes after
// 1000 seconds, far beyond any short pause that a wrong reading of 0 or -5 could produce.
TEST(SleepSeconds, ZeroNegativeAndHugeWaitForAKey) {
  for (int seconds : {0, -5, 131072}) {
    SimHost host = host_with({{kTimerHz * 1000, KeyEvent{Key::Character, 'q'}}});
    Console console(host);
    sleep_seconds(console, seconds);
    EXPECT_EQ(host.now(), kTimerHz * 1000) << seconds;
    EXPECT_FALSE(host.script_ran_out()) << seconds;
  }
  SimHost host = host_with();
  Console console(host);
  // No key is scripted here, so returning at the computed tick without the script running out
  // shows that this wait did have a deadline.
  sleep_seconds(console, 131071);  // the longest timed pause
  EXPECT_EQ(host.now(), pause_ticks(131071) * kClockTickCycles);
  EXPECT_FALSE(host.script_ran_out());
}

// Two old keys must go, one pressed on the host and one already in the console's queue. The
// modifier at 100 does not count as a key here, unlike in sleep_seconds, so the wait lasts until
// Enter at 200.
TEST(WaitAnyKey, DiscardsTypedKeysAndTakesOne) {
  SimHost host = host_with({{100, KeyEvent{Key::Modifier, 0}}, {200, KeyEvent{Key::Enter, 0}}});
  host.press({KeyEvent{Key::Character, 'a'}});
  Console console(host);
  console.keys.push(KeyEvent{Key::Character, 'z'});
  const KeyEvent k = wait_any_key(console);
  EXPECT_EQ(k.key, Key::Enter);
  EXPECT_EQ(host.now(), 200);
  EXPECT_EQ(any_key_waits(host), 1);
  EXPECT_TRUE(console.keys.empty());
}

}  // namespace
}  // namespace vornak
