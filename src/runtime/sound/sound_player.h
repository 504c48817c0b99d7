// The tone speaker's player: a queue of 38 sound entries taken tick by tick.
// Shared between the program's thread (play_music) and the host's tick source; every
// operation holds the lock for a few instructions only and nothing here allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "port/host.h"

namespace vornak {

// What the program's thread needs to know to decide when play_music may return.
struct PlayerState {
  std::size_t waiting = 0;  // entries in the queue, the sounding one not included
  int counting_waiting = 0;
  int ticks_left = 0;  // of the entry now sounding; 0 when idle
  bool idle = true;
};

// The moment a foreground play_music may go on: at most one counting entry waiting, and the
// sounding entry in its last tick or nothing sounding.
bool return_rule_holds(const PlayerState& player);

class SoundPlayer final : public SoundTickSink {
 public:
  static constexpr std::size_t kCapacity = 38;

  // Appends an entry; false when 38 entries are waiting.
  bool try_append(const SoundEntry& entry);
  // Starts the player if it is idle and has entries: it takes the first one at once.
  void start();
  // stop_music: empties the queue and silences the speaker at once.
  void stop();

  // Keeps watch for the return rule at every tick, so that its moment is caught even when
  // the tick source runs several ticks at once (an audio callback filling a buffer).
  // Returns whether the rule holds already; otherwise return_reached() tells later.
  bool watch_for_return();
  bool return_reached() const;

  PlayerState state() const;
  std::size_t waiting() const { return state().waiting; }
  int counting_waiting() const { return state().counting_waiting; }
  int ticks_left() const { return state().ticks_left; }
  bool idle() const { return state().idle; }

  std::uint32_t sound_tick() override;
  std::uint32_t sounding_frequency() const override;
  bool active() const override { return !idle(); }

  // Called on the thread that advanced the player, after its lock is released.
  void set_listener(SoundEntryListener* listener) override;

 private:
  // Moves the head of the queue to the speaker, or goes idle when the queue is empty.
  // Returns whether an entry started.
  bool take_next_locked();
  // An entry that started, for the listener once the lock is released.
  struct Started {
    SoundEntry entry{};
    SoundEntryListener* listener = nullptr;
  };
  Started started_locked() const;
  static void tell(const Started& started);
  PlayerState state_locked() const;

  mutable std::mutex mutex_;
  std::array<SoundEntry, kCapacity> queue_{};
  std::size_t head_ = 0, count_ = 0;
  int counting_ = 0;
  SoundEntry current_{};
  int ticks_left_ = 0;
  bool playing_ = false;
  bool watching_ = false, return_reached_ = true;
  SoundEntryListener* listener_ = nullptr;
};

}  // namespace vornak
