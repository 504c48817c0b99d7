// The tone speaker's player: a queue of 38 sound entries taken tick by tick.
// Shared between the program's thread (play_music) and the host's tick source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "host/host.h"

namespace vornak {

struct SoundEntry {
  std::uint32_t frequency = 0;  // whole hertz; 0 = silence
  std::uint16_t duration = 0;   // ticks, 1..65535
  bool counts = false;          // a tone or a pause counts; an articulation gap does not
  friend bool operator==(const SoundEntry&, const SoundEntry&) = default;
};

// Told about each entry as the player starts it (the replay's sound log).
class SoundEntryListener {
 public:
  virtual ~SoundEntryListener() = default;
  virtual void entry_started(const SoundEntry& entry) = 0;
};

class SoundPlayer final : public SoundTickSink {
 public:
  static constexpr std::size_t kCapacity = 38;

  // Appends an entry; false when 38 entries are waiting.
  bool try_append(const SoundEntry& entry);
  // Starts the player if it is idle (it takes the first entry at once).
  void start();
  // stop_music: empties the queue and silences the speaker at once.
  void stop();

  std::size_t waiting() const;
  int counting_waiting() const;
  int ticks_left() const;  // of the entry now sounding; 0 when idle
  bool idle() const;

  std::uint32_t sound_tick() override;
  std::uint32_t sounding_frequency() const override;

  void set_listener(SoundEntryListener* listener);

 private:
  void take_next_locked();

  mutable std::mutex mutex_;
  std::array<SoundEntry, kCapacity> queue_{};
  std::size_t head_ = 0, count_ = 0;
  int counting_ = 0;
  SoundEntry current_{};
  int ticks_left_ = 0;
  bool playing_ = false;
  SoundEntryListener* listener_ = nullptr;
};

}  // namespace vornak
