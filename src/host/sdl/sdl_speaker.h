// The real tone speaker: an SDL audio device whose callback is the sound tick source.
// Without a usable device a timer thread drives the player instead, silently, with the
// same timing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "host/host.h"

namespace vornak {

class SdlSpeaker {
 public:
  SdlSpeaker();
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Starts calling sink.sound_tick() once per sound tick, at tick boundaries counted from
  // this call. `after_tick` runs after each tick on the tick source's thread; it must be
  // quick and must not allocate. Prints at most one line to stderr when there is no sound.
  void start(SoundTickSink& sink, std::function<void()> after_tick);
  // Stops the tick source and closes the device.
  void stop();
  // The host passes on SDL_AUDIODEVICEREMOVED (output devices): if it was this speaker's
  // device, the timer takes over silently, so the music's timing goes on.
  void device_removed(std::uint32_t device);
  // The program may have started the player; the silent timer, resting while the player
  // is idle, takes up the ticks again. Cheap; call it whenever the program waits.
  void nudge();
  // True while a real audio device plays.
  bool audible() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vornak
