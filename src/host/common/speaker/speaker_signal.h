// The arithmetic of the speaker's audio stream, kept apart from SDL so it can be tested
// without a device: where the sound ticks fall among the samples, and the square wave.
// Both count in exact integers, so nothing drifts however long the program runs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "port/host.h"

namespace vornak {

// Tick k (k = 1, 2, ...) falls at k * 2048 / 1,193,180 s; sample s plays at s / rate s.
// A tick applies from the first sample at or after its moment.
class SampleTickClock {
 public:
  explicit SampleTickClock(std::int64_t sample_rate)
      : tick_length_(kSoundTickCycles * sample_rate), until_tick_(tick_length_) {}

  // The number of ticks that fall due before the next sample plays; moves on one sample.
  int ticks_before_sample() {
    int ticks = 0;
    while (until_tick_ <= 0) {
      until_tick_ += tick_length_;
      ++ticks;
    }
    until_tick_ -= kTimerHz;
    return ticks;
  }

  // Moves on `samples` samples at once; returns the ticks that fell due before them, as
  // that many calls of ticks_before_sample() would.
  std::int64_t advance(std::int64_t samples) {
    if (samples <= 0) return 0;
    // The last sample needs the most ticks before it: enough that the next tick lies ahead.
    const std::int64_t need = (samples - 1) * kTimerHz - until_tick_;
    const std::int64_t ticks = need >= 0 ? need / tick_length_ + 1 : 0;
    until_tick_ += ticks * tick_length_ - samples * kTimerHz;
    return ticks;
  }

 private:
  // Time is counted in units of 1 / (rate * 1,193,180) s: a sample lasts 1,193,180 units,
  // a tick 2048 * rate units.
  std::int64_t tick_length_;
  std::int64_t until_tick_;  // from the next sample to the next tick
};

// The speaker's level: `volume` per cent (0 to 100) of `full`; nothing when muted.
constexpr int speaker_amplitude(int full, int volume, bool mute) {
  if (mute) return 0;
  return full * std::clamp(volume, 0, 100) / 100;
}

// The speaker's square wave, the timer's divided clock: for a pitch f it repeats every
// floor(1,193,180 / f) timer cycles, high for the first (longer) half. Each sample is the
// wave's average over the sample's time (a box filter), which softens the edges without
// smearing the pitch. A new frequency continues from the same point of the cycle, so notes
// follow one another without a click.
class SquareWave {
 public:
  SquareWave(std::int64_t sample_rate, int amplitude) : rate_(sample_rate), amplitude_(amplitude) {}

  // 0 is silence.
  void set_frequency(std::uint32_t frequency) {
    if (frequency == frequency_) return;
    frequency_ = frequency;
    if (frequency == 0 || frequency > kTimerHz) {
      period_ = 0;
      return;
    }
    const std::int64_t divisor = kTimerHz / frequency;
    const std::int64_t period = divisor * rate_;
    if (period_ > 0) {
      const double fraction = static_cast<double>(phase_) / static_cast<double>(period_);
      phase_ = std::clamp<std::int64_t>(std::llround(fraction * static_cast<double>(period)), 0,
                                        period - 1);
    } else {
      phase_ = phase_ % period;
    }
    period_ = period;
    high_ = (divisor + 1) / 2 * rate_;
  }

  std::uint32_t frequency() const { return frequency_; }

  // The next sample, from -amplitude to +amplitude; 0 while silent.
  int next_sample() {
    if (period_ == 0) return 0;
    const std::int64_t end = phase_ + kTimerHz;
    const std::int64_t high = high_time(end) - high_time(phase_);
    phase_ = end % period_;
    // Mean of +1 over the high part and -1 over the low part of the sample's time.
    const std::int64_t level = 2 * high - kTimerHz;
    return static_cast<int>(amplitude_ * level / kTimerHz);
  }

 private:
  // Time spent high in [0, t) of the wave started at phase 0. Units: 1 / rate timer cycles.
  std::int64_t high_time(std::int64_t t) const {
    return t / period_ * high_ + std::min(t % period_, high_);
  }

  std::int64_t rate_;
  std::int64_t amplitude_;
  std::uint32_t frequency_ = 0;
  std::int64_t period_ = 0;  // 0 = silent
  std::int64_t high_ = 0;
  std::int64_t phase_ = 0;
};

}  // namespace vornak
