/*
 * Plays queued sound entries tick by tick, with one mutex guarding the state shared by the
 * appending thread and the tick source. Entries wait in a ring buffer; start() moves the first
 * into current_, and sound_tick() counts it down and takes the next when it runs out. Methods
 * ending in _locked need mutex_ already held, as it is not recursive.
 */
#include "runtime/sound/sound_player.h"

namespace vornak {

bool return_rule_holds(const PlayerState& player) {
  return player.counting_waiting <= 1 && (player.idle || player.ticks_left <= 1);
}

bool SoundPlayer::try_append(const SoundEntry& entry) {
  const std::lock_guard lock(mutex_);
  if (count_ == kCapacity) return false;
  // The free slot follows the waiting entries round the ring: with head_ 36 and count_ 3 it is 39
  // % 38 = 1.
  queue_[(head_ + count_) % kCapacity] = entry;
  ++count_;
  if (entry.counts) ++counting_;
  return true;
}

void SoundPlayer::start() {
  Started started;
  {
    const std::lock_guard lock(mutex_);
    if (!playing_ && take_next_locked()) started = started_locked();
  }
  tell(started);
}

void SoundPlayer::stop() {
  const std::lock_guard lock(mutex_);
  head_ = count_ = 0;
  counting_ = 0;
  current_ = {};
  ticks_left_ = 0;
  playing_ = false;
  watching_ = false;
  // With watching_ cleared no tick would set this, so it is set here to release a play_music
  // polling return_reached().
  return_reached_ = true;
}

bool SoundPlayer::watch_for_return() {
  const std::lock_guard lock(mutex_);
  return_reached_ = return_rule_holds(state_locked());
  watching_ = !return_reached_;
  return return_reached_;
}

bool SoundPlayer::return_reached() const {
  const std::lock_guard lock(mutex_);
  return return_reached_;
}

PlayerState SoundPlayer::state() const {
  const std::lock_guard lock(mutex_);
  return state_locked();
}

PlayerState SoundPlayer::state_locked() const {
  return PlayerState{count_, counting_, ticks_left_, !playing_};
}

std::uint32_t SoundPlayer::sound_tick() {
  Started started;
  std::uint32_t frequency = 0;
  {
    const std::lock_guard lock(mutex_);
    // A duration of 3 counts 2, 1, 0; on that third tick the next entry is already current, so its
    // frequency is the one returned.
    if (playing_ && --ticks_left_ == 0 && take_next_locked()) started = started_locked();
    frequency = current_.frequency;
    if (watching_ && return_rule_holds(state_locked())) {
      watching_ = false;
      return_reached_ = true;
    }
  }
  tell(started);
  return frequency;
}

std::uint32_t SoundPlayer::sounding_frequency() const {
  const std::lock_guard lock(mutex_);
  return current_.frequency;
}

void SoundPlayer::set_listener(SoundEntryListener* listener) {
  const std::lock_guard lock(mutex_);
  listener_ = listener;
}

bool SoundPlayer::take_next_locked() {
  if (count_ == 0) {
    current_ = {};
    ticks_left_ = 0;
    playing_ = false;
    return false;
  }
  current_ = queue_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  if (current_.counts) --counting_;
  // A zero duration would never run out; it lasts one tick like the shortest entry.
  ticks_left_ = current_.duration > 0 ? current_.duration : 1;
  playing_ = true;
  return true;
}

SoundPlayer::Started SoundPlayer::started_locked() const {
  return Started{current_, listener_};
}

void SoundPlayer::tell(const Started& started) {
  if (started.listener != nullptr) started.listener->entry_started(started.entry);
}

}  // namespace vornak
