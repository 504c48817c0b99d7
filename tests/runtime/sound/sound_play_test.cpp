// play_music on a host of virtual time: when each call returns, how the queue fills and
// drains, and stop_music. Moments are counted in sound ticks from the start.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/sim/sim_host.h"
#include "runtime/console.h"
#include "runtime/run_failure.h"
#include "runtime/sound/sound.h"

namespace vornak {
namespace {

struct Started {
  SoundEntry entry;
  Cycles at;
};

// The simulated host with no script: computing takes no time, a wait jumps to its deadline
// ticking the speaker on the way. With `ticks_per_batch` above 1 the ticks run in batches
// and the program is woken only after each batch, like an audio callback filling a
// buffer. A wait that could never end, or that ends in the past, is a fault of the
// program and fails the test.
class SoundRig {
 public:
  explicit SoundRig(int ticks_per_batch = 1) : sim({}, batched(ticks_per_batch)) {
    sim.set_wait_observer([this](const Frame&, Cycles deadline) {
      if (deadline == kForever) throw std::logic_error("waits for ever");
      if (deadline <= sim.now()) throw std::logic_error("waits for a moment already past");
      ++waits;
    });
  }
  SoundRig(const SoundRig&) = delete;
  SoundRig& operator=(const SoundRig&) = delete;

  // The program computing for a while: ticks pass beside it.
  void advance_to(Cycles when) { sim.advance_to(when); }
  void advance_ticks(std::int64_t ticks) { advance_to(sim.now() + ticks * kSoundTickCycles); }
  Cycles now() { return sim.now(); }
  // Whole sound ticks since the start.
  std::int64_t tick() { return sim.now() / kSoundTickCycles; }

  SimHost sim;
  int waits = 0;

 private:
  static SimHostOptions batched(int ticks_per_batch) {
    SimHostOptions options;
    options.ticks_per_batch = ticks_per_batch;
    return options;
  }
};

class StartLog final : public SoundEntryListener {
 public:
  explicit StartLog(SoundRig& host) : host_(host) {}
  void entry_started(const SoundEntry& entry) override { started.push_back({entry, host_.now()}); }
  // The tick at which the n-th entry (from 0) began.
  std::int64_t tick_of(std::size_t n) const { return started.at(n).at / kSoundTickCycles; }
  std::vector<Started> started;

 private:
  SoundRig& host_;
};

class PlayMusic : public ::testing::Test {
 protected:
  PlayMusic() { console.player.set_listener(&log); }
  ~PlayMusic() override { console.player.set_listener(nullptr); }

  // Plays a string and returns the tick at which the call returned.
  std::int64_t play(std::string_view music) {
    play_music(console, music);
    return host.tick();
  }

  SoundRig host;
  Console console{host.sim};
  StartLog log{host};
};

TEST_F(PlayMusic, LonePauseReturnsAtOnceWhenNothingSounds) {
  host.advance_ticks(10);
  EXPECT_EQ(play("o0 p60"), 10);
  EXPECT_EQ(host.waits, 0);
  // It sounds from the call on.
  ASSERT_EQ(log.started.size(), 1u);
  EXPECT_EQ(log.started[0].entry, (SoundEntry{0, 19, true}));
  EXPECT_EQ(log.tick_of(0), 10);
  EXPECT_FALSE(console.player.idle());
}

TEST_F(PlayMusic, SecondLonePauseReturnsInTheLastTickOfTheFirst) {
  play("o0 p60");
  EXPECT_EQ(play("o0 p60"), 18);
  EXPECT_EQ(console.player.ticks_left(), 1);
  EXPECT_EQ(console.player.counting_waiting(), 1);
  // The second pause begins in the next tick, right after the first.
  host.advance_ticks(1);
  ASSERT_EQ(log.started.size(), 2u);
  EXPECT_EQ(log.tick_of(1), 19);
}

// The title's disc loop: 100 calls with the drawing in between taking no time. Each pass
// but the first waits out the pause queued by the pass before.
TEST_F(PlayMusic, TitleLoopPacesEachRoundByThePauseBeforeIt) {
  std::vector<std::int64_t> returns;
  for (int t = 1; t <= 100; ++t) returns.push_back(play("o0 p60"));
  EXPECT_EQ(returns[0], 0);
  EXPECT_EQ(returns[1], 18);
  for (std::size_t t = 2; t < returns.size(); ++t) {
    EXPECT_EQ(returns[t] - returns[t - 1], 19) << "round " << t + 1;
  }
  // Pauses follow one another with no break.
  ASSERT_EQ(log.started.size(), 99u);
  for (std::size_t n = 0; n < log.started.size(); ++n) EXPECT_EQ(log.tick_of(n), 19 * n);
}

TEST_F(PlayMusic, TitleLoopRoundsLastAtLeastEighteenTicksWhileTheProgramComputes) {
  std::int64_t previous = play("o0 p60");
  for (int t = 2; t <= 100; ++t) {
    // Drawing a disc takes a while: from a few cycles to most of a pause.
    host.advance_to(host.now() + (t * 7919 % 17) * 2000 + t);
    const std::int64_t returned = play("o0 p60");
    EXPECT_GE(returned - previous, 18) << "round " << t;
    previous = returned;
  }
}

// The title jingle from an idle player at tick 0, as the disc loop's last pause has ended.
TEST_F(PlayMusic, TitleJingleReturnsAsEachNoteBegins) {
  EXPECT_EQ(play("o6 p12 A"), 98);  // the 99-tick pause is in its last tick
  host.advance_ticks(1);
  ASSERT_EQ(log.started.size(), 2u);
  EXPECT_EQ(log.started[1].entry.frequency, 7040u);
  EXPECT_EQ(log.tick_of(1), 99);

  // Behind the A (262) and its gap (37) comes the G's 199-tick pause.
  const std::int64_t g_call = play("o1 p6 G");
  EXPECT_EQ(g_call, 99 + 262 + 37 + 199 - 1);
  const std::int64_t f_call = play("o0 p1 F");
  EXPECT_EQ(f_call, g_call + 1 + 262 + 37 + 1200 - 1);
  host.advance_ticks(1);
  EXPECT_EQ(console.player.sounding_frequency(), 87u);
  EXPECT_EQ(log.started.back().entry.frequency, 87u);
}

// The closing tune makes 44 entries: the queue fills on the way and the call waits while
// the tune plays, then returns in the last tick of the third 18-tick pause.
TEST_F(PlayMusic, ClosingTunePlaysEverythingAndReturnsAsItsFinalGBegins) {
  host.advance_ticks(1000);
  const std::string tune = "p1 o1 ABCDEFGGFEDCBAB o3 A o0 D D o3 D o4 P64 P64 P64 G";
  const std::int64_t returned = play(tune) - 1000;
  EXPECT_EQ(returned, 6934);  // 11.897 s
  EXPECT_EQ(console.player.ticks_left(), 1);
  // The G and its gap wait; everything before them has been heard.
  EXPECT_EQ(console.player.waiting(), 2u);
  EXPECT_EQ(log.started.size(), 42u);

  host.advance_ticks(400);
  MusicSettings fresh;
  const std::vector<SoundEntry> expected = parse_music(tune, fresh);
  ASSERT_EQ(log.started.size(), 44u);
  Cycles begins = 1000 * kSoundTickCycles;
  for (std::size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(log.started[n].entry, expected[n]) << "entry " << n;
    EXPECT_EQ(log.started[n].at, begins) << "entry " << n;
    begins += expected[n].duration * kSoundTickCycles;
  }
  EXPECT_EQ(log.tick_of(42) - 1000, 6935);
  EXPECT_EQ(log.started[42].entry.frequency, 1568u);
  EXPECT_TRUE(console.player.idle());
}

// Called between two ticks, the tune still starts at once and the return comes on the
// same tick count after its start.
TEST_F(PlayMusic, ClosingTuneCalledBetweenTicks) {
  host.advance_to(5 * kSoundTickCycles + 1000);
  const std::int64_t returned = play("p1 o1 ABCDEFGGFEDCBAB o3 A o0 D D o3 D o4 P64 P64 P64 G");
  EXPECT_EQ(log.started.at(0).at, 5 * kSoundTickCycles + 1000);
  EXPECT_EQ(returned, 5 + 6934);
}

struct Session {
  std::vector<std::int64_t> returns;
  std::vector<Started> started;
};

// The title's strings and the closing tune, one after another, on a host that runs
// `burst_ticks` ticks at a time.
Session title_and_closing(int burst_ticks) {
  SoundRig host(burst_ticks);
  Console console(host.sim);
  StartLog log(host);
  console.player.set_listener(&log);
  Session session;
  const auto play = [&](std::string_view music) {
    play_music(console, music);
    session.returns.push_back(host.tick());
  };
  for (int t = 1; t <= 100; ++t) play("o0 p60");
  play("o6 p12 A");
  play("o1 p6 G");
  play("o0 p1 F");
  play("p1 o1 ABCDEFGGFEDCBAB o3 A o0 D D o3 D o4 P64 P64 P64 G");
  host.advance_ticks(1000);
  console.player.set_listener(nullptr);
  session.started = log.started;
  return session;
}

// An audio callback runs several ticks at once and the program hears of them only
// afterwards. Each call then returns at the end of the batch that held its moment, and the
// sound is the same to the tick: the program still queues in time.
TEST(PlayMusicInBursts, ReturnsAfterTheBatchAndPlaysTheSame) {
  const Session exact = title_and_closing(1);
  const Session bursts = title_and_closing(6);
  ASSERT_EQ(exact.started.size(), 100u + 3 * 3 + 44);
  ASSERT_EQ(bursts.started.size(), exact.started.size());
  for (std::size_t n = 0; n < exact.started.size(); ++n) {
    EXPECT_EQ(bursts.started[n].entry, exact.started[n].entry) << "entry " << n;
    EXPECT_EQ(bursts.started[n].at, exact.started[n].at) << "entry " << n;
    if (n > 0) {
      EXPECT_EQ(exact.started[n].at,
                exact.started[n - 1].at + exact.started[n - 1].entry.duration * kSoundTickCycles)
          << "a break before entry " << n;
    }
  }
  ASSERT_EQ(bursts.returns.size(), exact.returns.size());
  for (std::size_t n = 0; n < exact.returns.size(); ++n) {
    EXPECT_EQ(bursts.returns[n], (exact.returns[n] + 5) / 6 * 6) << "call " << n;
  }
}

TEST_F(PlayMusic, WithANoteBeforeTheLastTheCallReturnsInItsLastToneTick) {
  EXPECT_EQ(play("A B"), 261);
  EXPECT_EQ(console.player.sounding_frequency(), 1760u);
  EXPECT_EQ(console.player.ticks_left(), 1);
}

TEST_F(PlayMusic, ALaterCallWaitsForWhatIsStillQueued) {
  play("MB P4 P4 P4");  // 900 ticks, returns at once
  EXPECT_EQ(host.tick(), 0);
  // Two counting entries still wait behind the sounding pause, then one more is queued.
  EXPECT_EQ(play("MF P4"), 3 * 300 - 1);
}

TEST_F(PlayMusic, BackgroundReturnsOnceEverythingIsQueued) {
  EXPECT_EQ(play("MB A B C"), 0);
  EXPECT_FALSE(console.player.idle());
  EXPECT_EQ(console.player.waiting(), 5u);
  // Longer than the queue: it waits for room, then returns without waiting for the end.
  std::string long_tune = "L64 ";
  for (int i = 0; i < 60; ++i) long_tune += "CDEFGAB"[i % 7];
  const std::int64_t returned = play(long_tune);
  EXPECT_GT(returned, 0);
  EXPECT_EQ(console.player.waiting(), SoundPlayer::kCapacity);
  EXPECT_TRUE(console.music.background);
}

TEST_F(PlayMusic, MoreThanTheQueueHoldsLosesNothing) {
  std::string tune = "T255 L64 ML ";
  for (int i = 0; i < 200; ++i) tune += (i % 2 == 0) ? "N1" : "N84";
  play(tune);
  host.advance_ticks(100);
  ASSERT_EQ(log.started.size(), 200u);
  for (std::size_t n = 0; n < 200; ++n) {
    EXPECT_EQ(log.started[n].entry.frequency, n % 2 == 0 ? 65u : 7902u) << n;
    EXPECT_EQ(log.started[n].at, static_cast<Cycles>(7 * n * kSoundTickCycles)) << n;
  }
}

TEST_F(PlayMusic, SettingsCarryOverFromCallToCall) {
  play("MB O2 L8");
  play("A");
  ASSERT_EQ(log.started.size(), 1u);
  EXPECT_EQ(log.started[0].entry, (SoundEntry{440, 130, true}));
  EXPECT_EQ(console.music.octave, 2);
}

TEST_F(PlayMusic, StopMusicCutsTheTuneOff) {
  play("o0 p1 F");  // returns as the F is about to sound
  host.advance_ticks(10);
  EXPECT_EQ(console.player.sounding_frequency(), 87u);
  stop_music(console);
  EXPECT_EQ(console.player.sounding_frequency(), 0u);
  EXPECT_TRUE(console.player.idle());
  const std::size_t heard = log.started.size();
  host.advance_ticks(1000);
  EXPECT_EQ(log.started.size(), heard);
  EXPECT_EQ(console.player.sounding_frequency(), 0u);
  // The settings stay and the next call plays again.
  EXPECT_EQ(console.music.octave, 0);
  play("MB A");
  EXPECT_EQ(console.player.sounding_frequency(), 110u);
}

TEST_F(PlayMusic, BadStringFailsAndQueuesWhatCameBefore) {
  try {
    play_music(console, "MB A B H");
    FAIL() << "accepted";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code, ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(failure.site, Site::PlayMusic);
  }
  EXPECT_EQ(console.player.waiting(), 4u);
  EXPECT_TRUE(console.player.idle());
}

}  // namespace
}  // namespace vornak
