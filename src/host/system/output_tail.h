// The end of a command's output, as the hosts keep it. What scrolled away long ago is
// dropped, from a line end on, so the rest starts at the beginning of a line as it did.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace vornak {

// The most output kept: far more than a screen shows, little enough never to run short.
inline constexpr std::size_t kOutputKept = 64 * 1024;

class OutputTail {
 public:
  void append(std::string_view text) {
    kept_.append(text);
    if (kept_.size() > 2 * kOutputKept) {
      kept_.erase(0, kept_.size() - kOutputKept);
      cut_ = true;
    }
  }
  std::string take() {
    if (cut_) {
      const std::size_t line_end = kept_.find('\n');
      if (line_end != std::string::npos && line_end + 1 < kept_.size()) {
        kept_.erase(0, line_end + 1);
      }
    }
    return std::move(kept_);
  }

 private:
  std::string kept_;
  bool cut_ = false;
};

}  // namespace vornak
