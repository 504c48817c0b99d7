#include "host/sdl/tick_timer.h"

namespace vornak {

namespace {

// Tick k is due k * 2048 / 1,193,180 s after the start; 298,295 ticks are exactly 512 s,
// which keeps the arithmetic exact and small.
constexpr std::int64_t kTicksPerSpan = 298'295;
constexpr std::int64_t kSpanSeconds = 512;

std::chrono::steady_clock::duration tick_time(std::int64_t tick) {
  const std::int64_t spans = tick / kTicksPerSpan;
  const std::int64_t rest = tick % kTicksPerSpan;
  const std::chrono::nanoseconds into_span(rest * kSpanSeconds * 1'000'000'000 / kTicksPerSpan);
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::seconds(spans * kSpanSeconds) + into_span);
}

}  // namespace

TickTimer::TickTimer(SoundTickSink& sink, const std::function<void()>& after_tick)
    : sink_(sink), after_tick_(after_tick), thread_([this] { run(); }) {}

TickTimer::~TickTimer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TickTimer::nudge() {
  {
    const std::lock_guard lock(mutex_);
    nudged_ = true;
  }
  wake_.notify_all();
}

void TickTimer::run() {
  const Clock::time_point start = Clock::now();
  std::int64_t next = 1;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!sink_.active()) {
      // An idle player ignores ticks: rest until nudged instead of waking 582 times a
      // second, then go on from the next tick boundary.
      wake_.wait(lock, [this] { return stopping_ || nudged_; });
      nudged_ = false;
      if (stopping_) break;
      while (start + tick_time(next) <= Clock::now()) ++next;
      continue;
    }
    const Clock::time_point due = start + tick_time(next);
    if (wake_.wait_until(lock, due, [this] { return stopping_; })) break;
    // Late wake-ups deliver every tick that has fallen due, so the count never slips.
    lock.unlock();
    const Clock::time_point now = Clock::now();
    while (start + tick_time(next) <= now) {
      sink_.sound_tick();
      if (after_tick_) after_tick_();
      ++next;
    }
    lock.lock();
  }
}

}  // namespace vornak
