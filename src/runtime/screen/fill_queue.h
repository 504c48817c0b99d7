// The fixed-capacity queue of runs that paint_area works through, set up once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vornak {

// A stretch of one line, [left, right], whose neighbouring line y + direction is to be searched.
struct FillRun {
  std::int16_t left = 0, right = 0, y = 0;
  std::int8_t direction = 0;  // -1 up, +1 down
};

class FillQueue {
 public:
  // Far more than a whole-screen fill around a few dozen circles ever holds at once.
  static constexpr std::size_t kCapacity = 16384;
  explicit FillQueue(std::size_t capacity = kCapacity) : runs_(capacity) {}

  std::size_t capacity() const { return runs_.size(); }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The most runs that waited at once since the last clear().
  std::size_t high_water() const { return high_water_; }

  void clear() { head_ = 0, count_ = 0, high_water_ = 0; }
  // False when the queue is full.
  [[nodiscard]] bool push(const FillRun& run) {
    if (count_ == runs_.size()) return false;
    std::size_t tail = head_ + count_;
    if (tail >= runs_.size()) tail -= runs_.size();
    runs_[tail] = run;
    ++count_;
    high_water_ = std::max(high_water_, count_);
    return true;
  }
  // The oldest run; the queue must not be empty.
  FillRun pop() {
    const FillRun run = runs_[head_];
    if (++head_ == runs_.size()) head_ = 0;
    --count_;
    return run;
  }

 private:
  std::vector<FillRun> runs_;
  std::size_t head_ = 0, count_ = 0, high_water_ = 0;
};

}  // namespace vornak
