// The fixed-capacity queue of runs that paint_area works through, set up once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vornak {

struct FillRun {
  std::int16_t left = 0, right = 0, y = 0;
  std::int8_t direction = 0;  // -1 up, +1 down
};

class FillQueue {
 public:
  static constexpr std::size_t kCapacity = 16384;
  FillQueue() : runs_(kCapacity) {}

  void clear() { head_ = 0, count_ = 0; }
  bool empty() const { return count_ == 0; }
  // False when the queue is full.
  bool push(const FillRun& run) {
    if (count_ == runs_.size()) return false;
    runs_[(head_ + count_) % runs_.size()] = run;
    ++count_;
    return true;
  }
  FillRun pop() {
    FillRun run = runs_[head_];
    head_ = (head_ + 1) % runs_.size();
    --count_;
    return run;
  }

 private:
  std::vector<FillRun> runs_;
  std::size_t head_ = 0, count_ = 0;
};

}  // namespace vornak
