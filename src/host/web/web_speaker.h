// The tone speaker's tick source in the page. The program and the page share the main
// thread, so the ticks are counted from the clock and delivered whenever the host gets
// control; each change of frequency goes to the audio worklet stamped with its tick, and
// the worklet applies it at that tick's own sample, a fixed latency later. Note lengths
// are therefore sample-exact however late the main thread gets round to a tick.
#pragma once

#include <cstdint>

#include "port/host.h"

namespace vornak {

class WebSpeaker {
 public:
  void attach(SoundTickSink& sink);
  void detach();

  // Delivers every tick that has fallen due by `now`; true when any reached a playing
  // player (the program may be waiting for that).
  bool catch_up(Cycles now);
  // True while the player plays: then the program wants every tick.
  bool playing() const { return sink_ != nullptr && sink_->active(); }
  // Silence at once.
  void stop();
  // The tick being delivered, or the last one.
  std::int64_t tick() const { return ticks_; }

 private:
  void sound(std::int64_t tick, std::uint32_t frequency);

  SoundTickSink* sink_ = nullptr;
  std::int64_t ticks_ = 0;  // ticks due so far, counted from the program's start
  std::uint32_t sounding_ = 0;
};

}  // namespace vornak
