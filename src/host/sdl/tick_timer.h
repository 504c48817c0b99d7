// The tone speaker's tick source without a sound device: a thread that sleeps until each
// tick's moment on the steady clock, silently, with the same timing as the audio stream.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "port/host.h"

namespace vornak {

class TickTimer {
 public:
  // The first tick falls one tick from now. `after_tick` runs after each tick, on the
  // timer's thread.
  TickTimer(SoundTickSink& sink, const std::function<void()>& after_tick);
  ~TickTimer();
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // The program may have started the player: stop resting.
  void nudge();

 private:
  using Clock = std::chrono::steady_clock;
  void run();

  SoundTickSink& sink_;
  const std::function<void()>& after_tick_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool nudged_ = false;
  std::thread thread_;
};

}  // namespace vornak
