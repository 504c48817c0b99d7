// Helpers for the program flow tests: a host that lets a test watch every picture the
// program shows, the text-cell check, and an independent model of the random generator.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "flow/program_end.h"
#include "host/common/key_script.h"
#include "host/common/shot.h"
#include "host/sim/sim_host.h"
#include "presentation/font.h"

namespace vornak::flow_testing {

// Forwards everything to a simulated host and shows the test each picture the program
// hands over while it computes (busy) or before it blocks (wait).
class WatchingHost final : public Host {
 public:
  using Watcher = std::function<void(const Frame& frame, Cycles now)>;

  explicit WatchingHost(SimHost& inner) : inner_(inner) {}
  void on_busy(Watcher watcher) { on_busy_ = std::move(watcher); }
  void on_wait(Watcher watcher) { on_wait_ = std::move(watcher); }

  Cycles now() override { return inner_.now(); }
  TimeOfDay time_of_day() override { return inner_.time_of_day(); }
  void wait(const Frame& frame, Cycles deadline) override {
    if (on_wait_) on_wait_(frame, inner_.now());
    inner_.wait(frame, deadline);
  }
  void present_while_busy(const Frame& frame) override {
    if (on_busy_) on_busy_(frame, inner_.now());
    inner_.present_while_busy(frame);
  }
  std::optional<KeyEvent> take_key() override { return inner_.take_key(); }
  void input_wait_begins(const InputWait& wait, const Frame& frame) override {
    inner_.input_wait_begins(wait, frame);
  }
  void bell() override { inner_.bell(); }
  void attach_sound(SoundTickSink& sink) override { inner_.attach_sound(sink); }
  CommandResult run_command(std::string_view line) override { return inner_.run_command(line); }
  void restore_startup_display(const Frame& last) override { inner_.restore_startup_display(last); }
  bool end_requested() const override { return inner_.end_requested(); }
  FileService& files() override { return inner_.files(); }

 private:
  SimHost& inner_;
  Watcher on_busy_, on_wait_;
};

// The whole program on a simulated host from a key script, watched.
struct WatchedRun {
  WatchedRun(std::string_view script, SimHostOptions options)
      : sim(parse_key_script(script), std::move(options)), host(sim) {}
  int run() { return status = run_program(host); }
  SimHost sim;
  WatchingHost host;
  int status = -1;
};

// A command runner that runs nothing and says it ran.
inline CommandResult ran_quietly(std::string_view) {
  return {};
}

inline SimHostOptions at_noon(std::function<CommandResult(std::string_view)> runner = ran_quietly) {
  SimHostOptions options;
  options.clock = TimeOfDay{12, 0, 0, 0};
  options.command_runner = std::move(runner);
  return options;
}

// The random generator, stepped as the program's is, from the state the noon seed gives.
struct RandomModel {
  std::uint32_t state = 5'825'792;
  float next() {
    state =
        static_cast<std::uint32_t>((std::uint64_t{state} * 16'598'013 + 12'820'163) % 16'777'216);
    return static_cast<float>(state) / 16'777'216.0f;
  }
};

inline int cell_height(const Shot& shot) {
  return shot.mode == 12 ? 16 : 8;
}

// Whether the cells from (row, column) on show `text` in attribute `fg`: glyph pixels in
// the foreground, every other pixel of the cell 0.
inline ::testing::AssertionResult shows_text(const Shot& shot, int row, int column,
                                             std::string_view text, std::uint8_t fg) {
  const int h = cell_height(shot);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    const int x0 = 8 * (column - 1 + static_cast<int>(i));
    const int y0 = h * (row - 1);
    for (int dy = 0; dy < h; ++dy) {
      const std::uint8_t bits = h == 16 ? glyph_8x16(code)[static_cast<std::size_t>(dy)]
                                        : glyph_8x8(code)[static_cast<std::size_t>(dy)];
      for (int dx = 0; dx < 8; ++dx) {
        const bool ink = (bits >> (7 - dx)) & 1;
        const std::uint8_t want = ink ? fg : 0;
        const std::uint8_t got = shot.at(x0 + dx, y0 + dy);
        if (got != want) {
          return ::testing::AssertionFailure()
                 << "row " << row << " column " << column + static_cast<int>(i) << " ('" << text[i]
                 << "') pixel (" << x0 + dx << ", " << y0 + dy << ") is " << int{got}
                 << ", expected " << int{want};
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether a text row holds nothing but attribute 0 from `column` to its end.
inline ::testing::AssertionResult blank_from(const Shot& shot, int row, int column) {
  const int h = cell_height(shot);
  for (int y = h * (row - 1); y < h * row; ++y) {
    for (int x = 8 * (column - 1); x < shot.width; ++x) {
      if (shot.at(x, y) != 0) {
        return ::testing::AssertionFailure()
               << "row " << row << " pixel (" << x << ", " << y << ") is " << int{shot.at(x, y)};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vornak::flow_testing
