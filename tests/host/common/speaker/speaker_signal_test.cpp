// The speaker's audio arithmetic without a device: tick positions among the samples and
// the square wave's pitch, level and continuity.
#include "host/common/speaker/speaker_signal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace vornak {
namespace {

constexpr int kAmplitude = 8000;

// Rising zero crossings per second over `seconds` of the wave.
double measured_frequency(std::uint32_t frequency, std::int64_t rate, int seconds) {
  SquareWave wave(rate, kAmplitude);
  wave.set_frequency(frequency);
  int previous = wave.next_sample();
  std::int64_t first = -1, last = -1, rises = 0;
  for (std::int64_t s = 1; s < rate * seconds; ++s) {
    const int sample = wave.next_sample();
    if (previous < 0 && sample >= 0) {
      if (first < 0) first = s;
      last = s;
      ++rises;
    }
    previous = sample;
  }
  return static_cast<double>(rises - 1) * static_cast<double>(rate) /
         static_cast<double>(last - first);
}

TEST(SampleTickClock, TicksFallOnExactSamplePositionsWithoutDrift) {
  for (std::int64_t rate : {48'000, 44'100, 22'050, 96'000}) {
    SampleTickClock clock(rate);
    std::int64_t ticks = 0;
    std::int64_t shortest = INT64_MAX, longest = 0, last_tick_sample = 0;
    // Ten minutes of samples.
    for (std::int64_t s = 0; s < rate * 600; ++s) {
      const int due = clock.ticks_before_sample();
      ticks += due;
      // Every tick up to this sample's moment has been delivered, and none beyond it.
      if (due > 0 || s % 100'003 == 0) {
        ASSERT_EQ(ticks, s * kTimerHz / (kSoundTickCycles * rate)) << "rate " << rate << " s " << s;
      }
      if (due > 0 && last_tick_sample > 0) {
        shortest = std::min(shortest, s - last_tick_sample);
        longest = std::max(longest, s - last_tick_sample);
      }
      if (due > 0) last_tick_sample = s;
    }
    // 582.6 ticks a second.
    EXPECT_EQ(ticks, 349'564) << rate;
    EXPECT_LE(longest - shortest, 1) << rate;
  }
}

TEST(SampleTickClock, FirstTickComesOneTickAfterTheStart) {
  SampleTickClock clock(48'000);
  // 2048 * 48000 / 1193180 = 82.39 samples: the tick applies from sample 83.
  for (int s = 0; s < 83; ++s) ASSERT_EQ(clock.ticks_before_sample(), 0) << s;
  EXPECT_EQ(clock.ticks_before_sample(), 1);
}

TEST(SampleTickClock, SkippingSamplesAtOnceCountsTheTicksSampleBySampleWould) {
  // An idle buffer moves the clock on in one step; the ticks after it must fall where they
  // would have fallen.
  for (std::int64_t rate : {48'000, 44'100}) {
    SampleTickClock stepped(rate), skipped(rate);
    std::mt19937 random(7);
    std::int64_t stepped_ticks = 0, skipped_ticks = 0;
    for (int round = 0; round < 2000; ++round) {
      const int n = static_cast<int>(random() % 1500);  // 0 .. 1499 samples, across ticks
      for (int i = 0; i < n; ++i) stepped_ticks += stepped.ticks_before_sample();
      skipped_ticks += skipped.advance(n);
      ASSERT_EQ(skipped_ticks, stepped_ticks) << rate << " round " << round;
      ASSERT_EQ(skipped.ticks_before_sample(), stepped.ticks_before_sample()) << rate;
    }
  }
}

TEST(SpeakerAmplitude, IsTheVolumeShareOfFullAndNothingWhenMuted) {
  EXPECT_EQ(speaker_amplitude(8000, 100, false), 8000);
  EXPECT_EQ(speaker_amplitude(8000, 50, false), 4000);
  EXPECT_EQ(speaker_amplitude(8000, 0, false), 0);
  EXPECT_EQ(speaker_amplitude(8000, 100, true), 0);
  EXPECT_EQ(speaker_amplitude(8000, 250, false), 8000);  // never above full
  EXPECT_EQ(speaker_amplitude(8000, -5, false), 0);
}

TEST(SquareWave, SoundsTheTimersDividedPitch) {
  struct Case {
    std::uint32_t pitch;
    double heard;  // 1,193,180 / floor(1,193,180 / pitch)
  };
  for (const Case& c : {Case{7040, 7060.2367}, Case{196, 196.0210}, Case{87, 87.0045},
                        Case{1568, 1569.9737}, Case{65, 65.0022}, Case{7902, 7954.5333}}) {
    for (std::int64_t rate : {48'000, 44'100}) {
      EXPECT_NEAR(measured_frequency(c.pitch, rate, 5), c.heard, c.heard * 1e-5)
          << c.pitch << " Hz at " << rate;
    }
  }
}

TEST(SquareWave, StaysWithinItsAmplitudeAndIsSilentAtZero) {
  SquareWave wave(48'000, kAmplitude);
  EXPECT_EQ(wave.next_sample(), 0);
  wave.set_frequency(7040);
  int lowest = 0, highest = 0;
  std::int64_t sum = 0;
  for (int s = 0; s < 48'000; ++s) {
    const int v = wave.next_sample();
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    sum += v;
  }
  EXPECT_EQ(highest, kAmplitude);
  EXPECT_EQ(lowest, -kAmplitude);
  // Divisor 169 is high for 85 cycles and low for 84: the mean is a hair above zero.
  EXPECT_NEAR(static_cast<double>(sum) / 48'000, kAmplitude / 169.0, 2.0);
  wave.set_frequency(0);
  for (int s = 0; s < 100; ++s) ASSERT_EQ(wave.next_sample(), 0);
}

TEST(SquareWave, EdgesAreAveragedOverTheSample) {
  // 196 Hz: a half cycle is 3,043.5 cycles, about 122 samples, so most samples are flat and
  // each edge gives at most one sample in between.
  SquareWave wave(48'000, kAmplitude);
  wave.set_frequency(196);
  int in_between = 0, flat = 0;
  for (int s = 0; s < 48'000; ++s) {
    const int v = wave.next_sample();
    if (std::abs(v) == kAmplitude) {
      ++flat;
    } else {
      ++in_between;
    }
  }
  EXPECT_LE(in_between, 2 * 197);
  EXPECT_GT(in_between, 2 * 150);
  EXPECT_GT(flat, 47'000);
}

TEST(SquareWave, ANewFrequencyGoesOnFromTheSamePointOfTheCycle) {
  // 440 Hz at 48 kHz: about 109 samples a cycle. Stop three quarters of the way, in the
  // low half; a restarted wave would jump to its high half.
  SquareWave wave(48'000, kAmplitude);
  wave.set_frequency(440);
  for (int s = 0; s < 82; ++s) wave.next_sample();
  ASSERT_EQ(wave.next_sample(), -kAmplitude);
  wave.set_frequency(220);
  // Three quarters into a 218-sample cycle: still low for about 54 samples.
  for (int s = 0; s < 50; ++s) ASSERT_EQ(wave.next_sample(), -kAmplitude) << s;
  // The same frequency again changes nothing.
  wave.set_frequency(220);
  EXPECT_EQ(wave.next_sample(), -kAmplitude);
}

}  // namespace
}  // namespace vornak
