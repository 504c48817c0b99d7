// The real tone speaker: an SDL audio device whose callback is the sound tick source, with
// the console bell mixed over it. Without a usable device a timer thread drives the player
// instead, silently, with the same timing. While the player is idle the device rests, so
// a prompt costs no CPU.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "port/host.h"

namespace vornak {

class SdlSpeaker {
 public:
  // How long the player stays idle before the device rests.
  static constexpr std::chrono::milliseconds kRestAfter{2000};

  // `volume` per cent (0 to 100) of the full level, nothing when `mute`; the timing is the
  // same at any level.
  explicit SdlSpeaker(int volume = 100, bool mute = false);
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Starts calling sink.sound_tick() once per sound tick, at tick boundaries counted from
  // this call. `after_tick` runs after each tick on the tick source's thread; it must be
  // quick and must not allocate. Prints at most one line to stderr when there is no sound.
  void start(SoundTickSink& sink, std::function<void()> after_tick);
  // Stops the tick source and closes the device.
  void stop();
  bool started() const;

  // The host passes on SDL_AUDIODEVICEREMOVED (output devices): if it was this speaker's
  // device, the timer takes over at once, silently, so the music's timing goes on.
  void device_removed(std::uint32_t device);
  // The host passes on SDL_AUDIODEVICEADDED (output devices): a speaker running silently
  // since its device went away takes the new default device.
  void device_added();

  // The program may have started the player: a resting device or the resting timer takes
  // up the ticks again. Cheap; call it whenever the program waits.
  void nudge();
  // Rests the device once the player has been idle for kRestAfter; says how long until it
  // should be asked again (none: nothing to wait for). Call it before waiting.
  std::optional<std::chrono::milliseconds> rest_when_idle();

  // Sounds the console bell over whatever plays; nothing without a device.
  void bell();

  // True while a real audio device plays.
  bool audible() const;
  // The open device's id, 0 without one.
  std::uint32_t device() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vornak
