// The keyboard buffer that line input reads: keys typed ahead wait here.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "port/host.h"

namespace vornak {

class KeyBuffer {
 public:
  void push(const KeyEvent& key) { keys_.push_back(key); }
  std::optional<KeyEvent> pop() {
    if (keys_.empty()) return std::nullopt;
    KeyEvent k = keys_.front();
    keys_.pop_front();
    return k;
  }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  void clear() { keys_.clear(); }

 private:
  std::deque<KeyEvent> keys_;
};

}  // namespace vornak
