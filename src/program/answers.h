// The table of twelve answers the ball picks from.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vornak {

class Answers {
 public:
  static constexpr int kSlots = 12;
  // Slot k is 1..12.
  const std::string& slot(int k) const { return slots_.at(static_cast<size_t>(k - 1)); }
  void set_slot(int k, std::string_view text) { slots_.at(static_cast<size_t>(k - 1)) = text; }

 private:
  std::array<std::string, kSlots> slots_;
};

}  // namespace vornak
