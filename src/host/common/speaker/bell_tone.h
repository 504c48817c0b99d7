// The console bell as a sound of its own: a short tone that the speaker's stream mixes over
// whatever the tone speaker plays, so it never touches the player's queue or its timing.
// Pure, so it is tested without a device.
#pragma once

#include <cstdint>

#include "host/common/speaker/speaker_signal.h"

namespace vornak {

class BellTone {
 public:
  static constexpr std::uint32_t kFrequency = 896;  // Hz
  static constexpr int kMilliseconds = 150;

  BellTone(std::int64_t sample_rate, int amplitude)
      : wave_(sample_rate, amplitude), length_(sample_rate * kMilliseconds / 1000) {}

  // Sounds the tone for its whole length from now; a bell rung while one sounds lengthens it.
  void ring() {
    wave_.set_frequency(kFrequency);
    remaining_ = length_;
  }
  bool sounding() const { return remaining_ > 0; }

  // The bell's part of the next sample; 0 once it is over.
  int next_sample() {
    if (remaining_ == 0) return 0;
    --remaining_;
    return wave_.next_sample();
  }

 private:
  SquareWave wave_;
  std::int64_t length_;
  std::int64_t remaining_ = 0;
};

}  // namespace vornak
