/*
 * Reads the system clock once, so that the seconds and the hundredths belong to the same instant.
 */
#include "host/sdl/sdl_clock.h"

#include <algorithm>
#include <ctime>

namespace vornak {

TimeOfDay local_time_of_day() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // to_time_t may round up, which makes this negative; the clamp below then gives 0. Otherwise 987
  // ms becomes 98 hundredths.
  const auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count();
  return {local.tm_hour, local.tm_min, local.tm_sec,
          static_cast<int>(std::clamp<long>(ms / 10, 0, 99))};
}

}  // namespace vornak
