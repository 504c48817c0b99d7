// While the program computes without waiting, a host shows its picture at most once per
// display refresh: more would cost time and show nothing new.
#pragma once

#include "port/host.h"

namespace vornak {

class BusyPresentThrottle {
 public:
  static constexpr Cycles kInterval = kTimerHz / 60;  // one display refresh

  // True when a picture may be shown at `now`, and counts it as shown.
  bool due(Cycles now) {
    if (now - last_ < kInterval) return false;
    last_ = now;
    return true;
  }

 private:
  Cycles last_ = 0;
};

}  // namespace vornak
