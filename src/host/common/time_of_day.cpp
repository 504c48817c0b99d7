/*
 * Turns the start time into hundredths since midnight, adds the elapsed cycles and splits the sum
 * back into clock fields.
 */
#include "host/common/time_of_day.h"

namespace vornak {

namespace {
constexpr Cycles kHundredthsPerDay = 24LL * 60 * 60 * 100;
}  // namespace

TimeOfDay time_of_day_after(const TimeOfDay& start, Cycles elapsed) {
  const Cycles start_hundredths =
      ((start.hours * 60LL + start.minutes) * 60 + start.seconds) * 100 + start.hundredths;
  // Multiplying before dividing keeps part seconds: 596,590 cycles give 50 hundredths, not 0.
  const Cycles t = (start_hundredths + elapsed * 100 / kTimerHz) % kHundredthsPerDay;
  return {static_cast<int>(t / 360'000), static_cast<int>(t / 6'000 % 60),
          static_cast<int>(t / 100 % 60), static_cast<int>(t % 100)};
}

}  // namespace vornak
