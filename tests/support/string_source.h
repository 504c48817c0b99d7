// A file being read whose bytes are a string, served at most a given number at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <utility>

#include "port/host.h"

namespace vornak::test {

class StringSource : public FileReader {
 public:
  explicit StringSource(std::string bytes, std::size_t piece = 4096)
      : bytes_(std::move(bytes)), piece_(piece) {}
  std::size_t read_some(std::span<char> buffer) override {
    const std::size_t n = std::min({piece_, buffer.size(), bytes_.size() - served_});
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(served_), n, buffer.begin());
    served_ += n;
    return n;
  }
  std::size_t served() const { return served_; }

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t served_ = 0;
};

}  // namespace vornak::test
