// The sound player on its own: taking entries tick by tick, the queue's limit, stopping,
// the listener, and the program's thread and the tick source working at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "runtime/sound/sound_player.h"

namespace vornak {
namespace {

class Log final : public SoundEntryListener {
 public:
  void entry_started(const SoundEntry& entry) override { started.push_back(entry); }
  std::vector<SoundEntry> started;
};

// Ticks the player n times and returns the frequency it asked for at each tick.
std::vector<std::uint32_t> tick(SoundPlayer& player, int n) {
  std::vector<std::uint32_t> heard;
  for (int i = 0; i < n; ++i) heard.push_back(player.sound_tick());
  return heard;
}

TEST(SoundPlayer, StartTakesTheFirstEntryAtOnceAndEntriesFollowWithoutABreak) {
  SoundPlayer player;
  ASSERT_TRUE(player.try_append({440, 3, true}));
  ASSERT_TRUE(player.try_append({0, 2, false}));
  ASSERT_TRUE(player.try_append({220, 1, true}));
  EXPECT_TRUE(player.idle());
  EXPECT_EQ(player.counting_waiting(), 2);
  EXPECT_EQ(player.sound_tick(), 0u) << "an idle player does not take entries by itself";
  EXPECT_EQ(player.waiting(), 3u);

  player.start();
  EXPECT_FALSE(player.idle());
  EXPECT_EQ(player.sounding_frequency(), 440u);
  EXPECT_EQ(player.ticks_left(), 3);
  EXPECT_EQ(player.counting_waiting(), 1);
  EXPECT_EQ(player.waiting(), 2u);

  // 440 sounds for ticks 0..2, the gap for 3..4, 220 for 5, then silence and idle.
  EXPECT_EQ(tick(player, 7), (std::vector<std::uint32_t>{440, 440, 0, 0, 220, 0, 0}));
  EXPECT_TRUE(player.idle());
  EXPECT_EQ(player.ticks_left(), 0);
  EXPECT_EQ(player.counting_waiting(), 0);
  EXPECT_EQ(player.sounding_frequency(), 0u);
}

TEST(SoundPlayer, TicksLeftCountDownAndCountingEntriesAreCountedWhenTaken) {
  SoundPlayer player;
  player.try_append({0, 2, true});
  player.try_append({330, 2, true});
  player.try_append({0, 1, false});
  player.start();
  struct Step {
    int ticks_left, counting_waiting;
    std::size_t waiting;
  };
  const std::vector<Step> steps = {{1, 1, 2}, {2, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0}};
  for (const Step& s : steps) {
    player.sound_tick();
    const PlayerState st = player.state();
    EXPECT_EQ(st.ticks_left, s.ticks_left);
    EXPECT_EQ(st.counting_waiting, s.counting_waiting);
    EXPECT_EQ(st.waiting, s.waiting);
  }
  EXPECT_TRUE(player.idle());
}

TEST(SoundPlayer, StartNeitherSkipsASoundingEntryNorStartsAnEmptyQueue) {
  SoundPlayer player;
  player.start();
  EXPECT_TRUE(player.idle());
  player.try_append({100, 5, true});
  player.try_append({200, 5, true});
  player.start();
  player.sound_tick();
  player.start();
  EXPECT_EQ(player.sounding_frequency(), 100u);
  EXPECT_EQ(player.ticks_left(), 4);
}

TEST(SoundPlayer, HoldsThirtyEightWaitingEntries) {
  SoundPlayer player;
  for (std::size_t i = 0; i < SoundPlayer::kCapacity; ++i) {
    ASSERT_TRUE(player.try_append({static_cast<std::uint32_t>(100 + i), 1, true}));
  }
  EXPECT_FALSE(player.try_append({999, 1, true}));
  EXPECT_EQ(player.counting_waiting(), 38);
  // Taking one makes room for exactly one more; the sounding entry is not in the queue.
  player.start();
  EXPECT_TRUE(player.try_append({999, 1, true}));
  EXPECT_FALSE(player.try_append({998, 1, true}));
  // The queue wraps around and keeps its order.
  std::vector<std::uint32_t> heard = {player.sounding_frequency()};
  for (int i = 0; i < 38; ++i) heard.push_back(player.sound_tick());
  EXPECT_EQ(heard.front(), 100u);
  EXPECT_EQ(heard[37], 137u);
  EXPECT_EQ(heard.back(), 999u);
}

TEST(SoundPlayer, StopEmptiesTheQueueAndSilencesAtOnce) {
  SoundPlayer player;
  for (int i = 0; i < 10; ++i) player.try_append({440, 100, true});
  player.start();
  player.sound_tick();
  player.stop();
  EXPECT_TRUE(player.idle());
  EXPECT_EQ(player.waiting(), 0u);
  EXPECT_EQ(player.counting_waiting(), 0);
  EXPECT_EQ(player.ticks_left(), 0);
  EXPECT_EQ(player.sounding_frequency(), 0u);
  EXPECT_EQ(player.sound_tick(), 0u);
  // The player is usable again afterwards.
  player.try_append({880, 1, true});
  player.start();
  EXPECT_EQ(player.sounding_frequency(), 880u);
}

TEST(SoundPlayer, TellsTheListenerAboutEachEntryAsItStarts) {
  SoundPlayer player;
  Log log;
  player.set_listener(&log);
  const std::vector<SoundEntry> entries = {{0, 2, true}, {440, 1, true}, {0, 1, false}};
  for (const SoundEntry& e : entries) player.try_append(e);
  player.start();
  EXPECT_EQ(log.started.size(), 1u);
  player.sound_tick();
  EXPECT_EQ(log.started.size(), 1u);
  tick(player, 5);
  EXPECT_EQ(log.started, entries);
  player.set_listener(nullptr);
}

TEST(SoundPlayer, ReturnWatchKeepsTheMomentTheRuleHeld) {
  SoundPlayer player;
  player.try_append({0, 3, true});
  player.try_append({440, 100, true});
  player.try_append({220, 100, true});
  EXPECT_FALSE(player.watch_for_return());
  player.start();
  tick(player, 101);
  EXPECT_FALSE(player.return_reached());
  // The 440 is in its last tick with only the 220 waiting: the rule holds for this tick.
  player.sound_tick();
  EXPECT_TRUE(return_rule_holds(player.state()));
  EXPECT_TRUE(player.return_reached());
  // A tick later it holds no more, but the watch remembers.
  player.sound_tick();
  EXPECT_FALSE(return_rule_holds(player.state()));
  EXPECT_TRUE(player.return_reached());
}

TEST(SoundPlayer, ReturnRuleHoldsAtOnceForALonePauseWhileIdle) {
  SoundPlayer player;
  EXPECT_TRUE(player.watch_for_return());
  player.try_append({0, 19, true});
  EXPECT_TRUE(player.watch_for_return());
  player.try_append({0, 19, true});
  EXPECT_FALSE(player.watch_for_return());
}

// The program's thread queues while another thread ticks, as with a real audio device.
// Every entry is heard once and in order.
TEST(SoundPlayer, LosesNothingWhileTickedFromAnotherThread) {
  SoundPlayer player;
  Log log;
  player.set_listener(&log);
  constexpr int kEntries = 20'000;
  std::atomic<bool> done{false};
  std::thread ticker([&] {
    while (!done.load()) player.sound_tick();
  });
  for (int i = 1; i <= kEntries; ++i) {
    const SoundEntry entry{static_cast<std::uint32_t>(i), static_cast<std::uint16_t>(1 + i % 3),
                           i % 2 == 0};
    while (!player.try_append(entry)) {
      player.start();
      std::this_thread::yield();
    }
    player.start();
  }
  while (!player.idle() || player.waiting() > 0) {
    player.start();
    std::this_thread::yield();
  }
  done = true;
  ticker.join();
  ASSERT_EQ(log.started.size(), static_cast<std::size_t>(kEntries));
  for (int i = 0; i < kEntries; ++i) {
    EXPECT_EQ(log.started[static_cast<std::size_t>(i)].frequency,
              static_cast<std::uint32_t>(i + 1));
  }
  EXPECT_EQ(player.counting_waiting(), 0);
}

}  // namespace
}  // namespace vornak
