// The console bell's tone: its length, its pitch and its level.
#include "host/common/speaker/bell_tone.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vornak {
namespace {

TEST(BellTone, SoundsAShortToneOnceRung) {
  BellTone bell(48'000, 4000);
  EXPECT_FALSE(bell.sounding());
  EXPECT_EQ(bell.next_sample(), 0);
  bell.ring();
  int samples = 0, peak = 0, rises = 0, previous = 0;
  while (bell.sounding()) {
    const int s = bell.next_sample();
    peak = std::max(peak, std::abs(s));
    if (previous < 0 && s >= 0) ++rises;
    previous = s;
    ++samples;
  }
  EXPECT_EQ(samples, 48'000 * BellTone::kMilliseconds / 1000);
  EXPECT_EQ(peak, 4000);
  // 896 Hz for 0.15 s: about 134 periods.
  EXPECT_NEAR(rises, BellTone::kFrequency * BellTone::kMilliseconds / 1000, 2);
  EXPECT_EQ(bell.next_sample(), 0);  // over, and silent after
}

TEST(BellTone, RingingAgainWhileItSoundsLengthensIt) {
  BellTone bell(48'000, 4000);
  bell.ring();
  for (int i = 0; i < 5000; ++i) bell.next_sample();
  bell.ring();
  int more = 0;
  while (bell.sounding()) bell.next_sample(), ++more;
  EXPECT_EQ(more, 7200);
}

TEST(BellTone, IsSilentAtNoVolume) {
  BellTone bell(48'000, 0);
  bell.ring();
  while (bell.sounding()) ASSERT_EQ(bell.next_sample(), 0);
}

}  // namespace
}  // namespace vornak
