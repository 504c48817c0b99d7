// Pauses, the random generator and the two rounding rules.
#include "presentation/timing.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "host/posix/posix_files.h"
#include "presentation/console.h"
#include "presentation/random.h"
#include "presentation/rounding.h"
#include "presentation/run_failure.h"

namespace vornak {
namespace {

// Ties round to the even neighbour, so 0.5 gives 0 while 1.5 gives 2. The last case sits at the
// edge of the range: -32768.5 lies halfway between -32769 and -32768, and the even one still fits
// in sixteen bits.
TEST(RoundInteger, HalvesGoToTheEvenNeighbour) {
  const struct {
    float in;
    int out;
  } cases[] = {{0.5f, 0},   {1.5f, 2},           {2.5f, 2},         {3.5f, 4},
               {-1.5f, -2}, {-0.5f, 0},          {2.4f, 2},         {2.6f, 3},
               {12.4f, 12}, {-32768.4f, -32768}, {32767.0f, 32767}, {-32768.5f, -32768}};
  for (const auto& c : cases) EXPECT_EQ(round_integer(c.in), c.out) << c.in;
}

// The limit holds for the rounded result, not the input: 32767.5 is a tie that goes to the even
// 32768, one too many, whereas -32768.5 above passes.
TEST(RoundInteger, OutsideSixteenBitsOverflows) {
  for (float x : {32767.5f, 32768.0f, -32769.0f, 1e30f, -1e30f}) {
    try {
      round_integer(x);
      ADD_FAILURE() << x << " did not fail";
    } catch (const RunFailure& f) {
      EXPECT_EQ(f.code, ErrorCode::Overflow) << x;
      EXPECT_EQ(f.message(), "Overflow");
    }
  }
}

TEST(FloorReal, TakesTheLargestWholeNumberNotAbove) {
  EXPECT_EQ(floor_real(3.99f), 3.0f);
  // Rounding toward zero would give 0 here, so this case tells a floor from a plain cast to int.
  EXPECT_EQ(floor_real(-0.5f), -1.0f);
  EXPECT_EQ(floor_real(7.0f), 7.0f);
}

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
    // Exact equality is sound: these states are below 2^24, which a float holds exactly, and
    // dividing by a power of two only changes the exponent.
    EXPECT_EQ(v, static_cast<float>(e.state) / 16777216.0f);
  }
}

TEST(RandomUnit, PicksStayInRange) {
  RandomState r;
  for (int i = 0; i < 100000; ++i) {
    // Even 16777215/16777216 times 14 stays below 14 in float, so the floor is at most 13 and the
    // pick at most 14.
    const float c = floor_real(random_unit(r) * 14) + 1;
    const float k = floor_real(random_unit(r) * 12) + 1;
    ASSERT_GE(c, 1);
    ASSERT_LE(c, 14);
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 12);
  }
}

TEST(SeedRandom, FromTheTimeOfDay) {
  const struct {
    TimeOfDay time;
    // In hex the first two are 58E500 and 3FF000. The low byte is zero because seeding leaves that
    // byte as the fresh generator had it.
    std::uint32_t state;
  } cases[] = {{{12, 0, 0, 0}, 5'825'792}, {{0, 0, 1, 0}, 4'190'208}, {{0, 0, 0, 0}, 0}};
  for (const auto& c : cases) {
    RandomState r;
    seed_random(r, c.time);
    EXPECT_EQ(r.state, c.state) << c.time.hours << ":" << c.time.seconds;
  }
}

// Midnight alone seeds to 0, so the AB that remains comes from the old state. Seeding twice with
// the same time therefore need not give the same sequence.
TEST(SeedRandom, KeepsTheLowByte) {
  RandomState r{0x1234AB};
  seed_random(r, {0, 0, 0, 0});
  EXPECT_EQ(r.state, 0xABu);
}

// The product with 18.2 is rounded to the nearest tick: 2 seconds are 36.4 and give 36, 3 seconds
// are 54.6 and give 55.
TEST(PauseTicks, EighteenPerSecondAndAFifth) {
  EXPECT_EQ(pause_ticks(1), 18);
  EXPECT_EQ(pause_ticks(2), 36);
  EXPECT_EQ(pause_ticks(3), 55);
  EXPECT_EQ(pause_ticks(4), 73);
  EXPECT_EQ(pause_ticks(5), 91);
  EXPECT_EQ(pause_ticks(10), 182);
}

// A host on a virtual clock whose keys go down at given times.
class ClockHost : public Host {
 public:
  struct TimedKey {
    Cycles at;
    KeyEvent key;
  };
  // Must be in order of time, since wait() looks at the front entry only.
  std::deque<TimedKey> future;
  std::deque<KeyEvent> down;
  Cycles clock = 0;
  int any_key_waits = 0;

  Cycles now() override { return clock; }
  TimeOfDay time_of_day() override { return {}; }
  void wait(const Frame&, Cycles deadline) override {
    if (!future.empty() && future.front().at <= deadline) {
      // A key whose time has already passed is delivered at once; the maximum keeps the clock from
      // running backwards.
      clock = std::max(clock, future.front().at);
      down.push_back(future.front().key);
      future.pop_front();
      return;
    }
    // With no key to come, an endless wait fails the test instead of hanging it.
    if (deadline == kForever) throw std::runtime_error("waits forever");
    clock = deadline;
  }
  void present_while_busy(const Frame&) override {}
  std::optional<KeyEvent> take_key() override {
    if (down.empty()) return std::nullopt;
    KeyEvent k = down.front();
    down.pop_front();
    return k;
  }
  void input_wait_begins(const InputWait& w, const Frame&) override {
    if (w.kind == InputWait::Kind::AnyKey) ++any_key_waits;
  }
  void bell() override {}
  void attach_sound(SoundTickSink&) override {}
  CommandResult run_command(std::string_view) override { return {}; }
  void restore_startup_display(const Frame&) override {}
  bool end_requested() const override { return false; }
  FileService& files() override { return files_; }
  PosixFiles files_;
};

// The end is the number of whole ticks at the start plus the pause: 5 whole ticks and 73 more end
// at tick 78, however much of tick 5 has gone.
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
    ClockHost host;
    host.clock = c.start;
    Console console(host);
    sleep_seconds(console, c.seconds);
    EXPECT_EQ(host.clock, c.end) << c.seconds << "s from " << c.start;
  }
}

TEST(SleepSeconds, AKeyEndsThePauseAndStaysTyped) {
  ClockHost host;
  host.future.push_back({kClockTickCycles * 10, KeyEvent{Key::Character, 'B'}});
  Console console(host);
  sleep_seconds(console, 4);
  EXPECT_EQ(host.clock, kClockTickCycles * 10);
  auto typed = console.keys.pop();
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->character, 'B');
}

TEST(SleepSeconds, ShiftAloneEndsThePauseAndTypesNothing) {
  ClockHost host;
  host.future.push_back({kClockTickCycles * 3, KeyEvent{Key::Modifier, 0}});
  Console console(host);
  sleep_seconds(console, 1);
  EXPECT_EQ(host.clock, kClockTickCycles * 3);
  EXPECT_TRUE(console.keys.empty());
}

// The key is down before the pause starts, so it must be moved into the console's queue first;
// left in the host, it would look like a new key and cut the pause short.
TEST(SleepSeconds, KeysTypedBeforeDoNotShortenIt) {
  ClockHost host;
  host.down.push_back(KeyEvent{Key::Character, 'x'});
  Console console(host);
  sleep_seconds(console, 1);
  EXPECT_EQ(host.clock, 18 * kClockTickCycles);
  EXPECT_EQ(console.keys.size(), 1u);
}

TEST(SleepSeconds, ZeroNegativeAndHugeWaitForAKey) {
  for (int seconds : {0, -5, 131072}) {
    ClockHost host;
    host.future.push_back({kTimerHz * 1000, KeyEvent{Key::Character, 'q'}});
    Console console(host);
    sleep_seconds(console, seconds);
    EXPECT_EQ(host.clock, kTimerHz * 1000) << seconds;
  }
  ClockHost host;
  Console console(host);
  // No key is scheduled here, so treating this length as endless would make the host throw.
  sleep_seconds(console, 131071);  // the longest timed pause
  EXPECT_EQ(host.clock, pause_ticks(131071) * kClockTickCycles);
}

// Old keys wait in two places, 'z' in the console's queue and 'a' in the host, and both must go.
// Shift at 100 does not count as a key, so Enter at 200 is the answer, and it is taken out of the
// queue too.
TEST(WaitAnyKey, DiscardsTypedKeysAndTakesOne) {
  ClockHost host;
  host.down.push_back(KeyEvent{Key::Character, 'a'});
  host.future.push_back({100, KeyEvent{Key::Modifier, 0}});
  host.future.push_back({200, KeyEvent{Key::Enter, 0}});
  Console console(host);
  console.keys.push(KeyEvent{Key::Character, 'z'});
  const KeyEvent k = wait_any_key(console);
  EXPECT_EQ(k.key, Key::Enter);
  EXPECT_EQ(host.any_key_waits, 1);
  EXPECT_TRUE(console.keys.empty());
}

}  // namespace
}  // namespace vornak
