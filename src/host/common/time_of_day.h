// The time of day a clock shows some timer cycles after it showed `start`.
#pragma once

#include "port/host.h"

namespace vornak {

// Counted in whole hundredths elapsed, round the clock past midnight.
TimeOfDay time_of_day_after(const TimeOfDay& start, Cycles elapsed);

}  // namespace vornak
